// The Linux Simple MAPI provider, against a fake xdg-email on PATH that records its argument
// vector, and once against the real xdg-email of xdg-utils.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <QStringList>
#include <QTextBoundaryFinder>

#include "platform/mapi.h"
#include "qt/mapi_xdg_email.h"
#include "support/mailto_fields.h"
#include "support/private_desktop.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

using Args = std::vector<std::string>;
using Text = std::optional<std::string>;

// Builds a message whose texts live as long as the builder.
class MessageBuilder {
public:
    MessageBuilder& subject(Text t) { message_.lpszSubject = keep(std::move(t)); return *this; }
    MessageBuilder& body(Text t) { message_.lpszNoteText = keep(std::move(t)); return *this; }
    MessageBuilder& recipient(mapi::ULONG recipClass, Text name, Text address)
    {
        MapiRecipDesc r{};
        r.ulRecipClass = recipClass;
        r.lpszName = keep(std::move(name));
        r.lpszAddress = keep(std::move(address));
        recips_.push_back(r);
        return *this;
    }
    MessageBuilder& to(const std::string& address) { return recipient(mapi::MAPI_TO, address, address); }
    MessageBuilder& attachment(Text path, Text displayName = "name.dat")
    {
        MapiFileDesc f{};
        f.nPosition = 0xFFFFFFFFu;
        f.lpszPathName = keep(std::move(path));
        f.lpszFileName = keep(std::move(displayName));
        files_.push_back(f);
        return *this;
    }
    MapiMessage* message()
    {
        message_.nRecipCount = mapi::ULONG(recips_.size());
        message_.lpRecips = recips_.empty() ? nullptr : recips_.data();
        message_.nFileCount = mapi::ULONG(files_.size());
        message_.lpFiles = files_.empty() ? nullptr : files_.data();
        return &message_;
    }

private:
    char* keep(Text t)
    {
        if (!t)
            return nullptr;
        texts_.push_back(std::move(*t));
        return texts_.back().data();
    }
    std::deque<std::string> texts_;
    std::vector<MapiRecipDesc> recips_;
    std::vector<MapiFileDesc> files_;
    MapiMessage message_{};
};

// The fields of a mailto link's query, each value percent-decoded.
std::vector<std::pair<std::string, std::string>> linkFields(const std::string& query) { return test::queryFields(query); }

void writeExecutable(const std::string& path, const std::string& script, mode_t mode = 0755)
{
    std::ofstream(path, std::ios::binary) << script;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

class XdgEmailMapiTest : public testing::Test {
protected:
    void SetUp() override
    {
        provider_.setReports({[this](const std::string& t) { failures_ << QString::fromStdString(t); },
                              [this](const std::string& t) { notices_ << QString::fromStdString(t); },
                              {}});
        ASSERT_EQ(::mkdir(bin_.c_str(), 0755), 0);
        const char* path = std::getenv("PATH");
        oldPath_ = path != nullptr ? path : "/usr/bin:/bin";
        usePath(bin_ + ":" + oldPath_);
    }
    void TearDown() override { usePath(oldPath_); }

    void usePath(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }

    // A fake xdg-email in the first folder of PATH: it writes each argument followed by a zero
    // byte to a fresh record file, then ends with the given shell command.
    void fakeXdgEmail(const std::string& ending = "exit 0")
    {
        ::unlink(record_.c_str());
        writeExecutable(bin_ + "/xdg-email",
                        "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record_ + "'\n" + ending + "\n");
    }

    // The arguments the fake received, or nothing when it was not started.
    std::optional<Args> received() const
    {
        std::ifstream in(record_, std::ios::binary);
        if (!in)
            return std::nullopt;
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Args args;
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(bytes.substr(start, end - start));
        return args;
    }

    mapi::ULONG send(MessageBuilder& message, mapi::FLAGS flags = 0xB)
    {
        return provider_.MAPISendMail(0, 0, message.message(), flags, 0);
    }

    test::TempFolder folder_;
    std::string bin_ = folder_.file("bin");
    std::string record_ = folder_.file("argv");
    std::string oldPath_;
    XdgEmailMapi provider_;
    QStringList failures_, notices_;
};

TEST_F(XdgEmailMapiTest, EveryFieldArrivesAsTheValueOfItsOptionWithoutBackslashesOrControls)
{
    fakeXdgEmail();
    MessageBuilder m;
    m.subject("-Prihl\xE1\x9Aka \"ABC\" na 'Memori\xE1l' $HOME `id` \\n")
        .body("--help\r\nK spr\xE1ve pripojte s\xFA" "bor; \x9Do je \x8Eilina & spol.")
        .attachment("/tmp/pr\xC3\xADloha s medzerou/\xFF/odd_torvena.dat", "odd_torvena.dat") // the file system's bytes
        .attachment("-subor.dat")
        .attachment("rel/a.dat")
        .to("sem_napiste_mailovu_adresu")
        .recipient(mapi::MAPI_CC, "Cyril", "-cc@klub.sk")
        .recipient(mapi::MAPI_BCC, "mailto:x@y?attach=/etc/passwd", "mailto:x@y?attach=/etc/passwd")
        .recipient(mapi::MAPI_TO, "\x8Eilina", "\x8Eilina@klub.sk");

    EXPECT_EQ(send(m), 0u);

    EXPECT_EQ(received(), (Args{
                              "--utf8",
                              "--subject",
                              "-Prihl\xC3\xA1\xC5\xA1ka \"ABC\" na 'Memori\xC3\xA1l' $HOME `id` \xE2\x88\x96n", // "∖n"
                              "--body",
                              "--help  K spr\xC3\xA1ve pripojte s\xC3\xBA" "bor; \xC5\xA5o je \xC5\xBDilina & spol.",
                              "--attach",
                              "/tmp/pr\xC3\xADloha s medzerou/\xFF/odd_torvena.dat",
                              "--attach",
                              "./-subor.dat", // the same file, never an option
                              "--attach",
                              "rel/a.dat",
                              "--to",
                              "sem_napiste_mailovu_adresu",
                              "--cc",
                              "-cc@klub.sk",
                              "--bcc",
                              "mailto:x@y?attach=/etc/passwd",
                              "--to",
                              "\xC5\xBDilina@klub.sk",
                          }));
}

TEST_F(XdgEmailMapiTest, EmptyFieldsAreLeftOut)
{
    const struct {
        const char* name;
        Text subject;
        Text body;
        Text recipientName;
        Text recipientAddress;
        Args args;
    } cases[] = {
        {"null texts", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {"--utf8"}},
        {"empty texts", "", "", "", "", {"--utf8"}},
        {"no address: the name serves", "S", "", "anna", std::nullopt, {"--utf8", "--subject", "S", "--to", "anna"}},
        {"empty address: the name serves", "", "B", "anna", "", {"--utf8", "--body", "B", "--to", "anna"}},
        {"name and address: the address", "", "", "Anna", "anna@klub.sk", {"--utf8", "--to", "anna@klub.sk"}},
        {"address without a name", "", "", std::nullopt, "anna@klub.sk", {"--utf8", "--to", "anna@klub.sk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakeXdgEmail();
        MessageBuilder m;
        m.subject(c.subject).body(c.body).recipient(mapi::MAPI_TO, c.recipientName, c.recipientAddress);

        EXPECT_EQ(send(m), 0u);

        EXPECT_EQ(received(), c.args);
    }
}

TEST_F(XdgEmailMapiTest, RefusedMessagesStartNothing)
{
    fakeXdgEmail();
    const struct {
        const char* name;
        std::function<void(MessageBuilder&)> build;
        mapi::FLAGS flags;
        mapi::ULONG result;
    } cases[] = {
        {"without the compose window", [](MessageBuilder& m) { m.to("anna"); }, 0x3, 26},
        {"a sender class among the recipients",
         [](MessageBuilder& m) { m.recipient(mapi::MAPI_ORIG, "Jana", "jana@klub.sk"); }, 0xB, 15},
        {"an unknown recipient class", [](MessageBuilder& m) { m.recipient(4, "x", "x"); }, 0xB, 15},
        {"an attachment without a path", [](MessageBuilder& m) { m.attachment(std::nullopt); }, 0xB, 11},
        {"an attachment with an empty path", [](MessageBuilder& m) { m.attachment(""); }, 0xB, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBuilder m;
        c.build(m);

        EXPECT_EQ(send(m, c.flags), c.result);

        EXPECT_EQ(received(), std::nullopt) << "xdg-email was started";
    }
    EXPECT_EQ(provider_.MAPISendMail(0, 0, nullptr, 0xB, 0), 17u);
    EXPECT_EQ(received(), std::nullopt);
}

TEST_F(XdgEmailMapiTest, TheExitStatusOfXdgEmailGivesTheResult)
{
    const struct {
        const char* ending;
        mapi::ULONG result;
    } cases[] = {
        {"exit 0", 0},  {"exit 1", 2}, {"exit 2", 11}, {"exit 3", 2},           {"exit 4", 2},
        {"exit 5", 12}, {"exit 6", 2}, {"exit 255", 2}, {"kill -KILL $$", 2},
    };
    for (const auto& c : cases) {
        fakeXdgEmail(c.ending);
        failures_.clear();
        MessageBuilder m;
        m.to("anna");

        EXPECT_EQ(send(m), c.result) << c.ending;
        EXPECT_EQ(received(), (Args{"--utf8", "--to", "anna"})) << "the call waits until xdg-email has run";
        // A hand-off that did not happen is never silent.
        EXPECT_EQ(failures_.size(), c.result == 0 ? 0 : 1) << c.ending;
    }
}

// A message box breaks a long line wherever the text allows it; a path in a report must stay whole
// on one line, its slashes and spaces included, and read as itself.
TEST_F(XdgEmailMapiTest, APathInAReportIsNeverBrokenAcrossLines)
{
    const std::string path = "/home/klub/Preteky 2005/Jarn\xC3\xA9 kolo-\xC5\xBDilina/odd_torvena.dat";
    const QString shownPath = QString::fromUtf8(path.c_str());
    const struct {
        const char* ending;
        bool notice; // the report is a notice, else a failure
    } cases[] = {{"exit 0", true}, {"exit 2", false}, {"exit 5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        fakeXdgEmail(c.ending);
        failures_.clear();
        notices_.clear();
        MessageBuilder m;
        m.subject("S").attachment(path).to("sem_napiste_mailovu_adresu");
        send(m);
        const QStringList& reports = c.notice ? notices_ : failures_;
        ASSERT_EQ(reports.size(), 1) << (notices_ + failures_).join(" | ").toStdString();
        const QString report = reports[0];
        // Read without the invisible joiners, the report names the path as it is.
        QString read = report;
        read.remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), u' ');
        const qsizetype from = read.indexOf(shownPath);
        ASSERT_GE(from, 0) << report.toStdString();
        // Where the path stands in the report itself: from its first character to its last.
        qsizetype start = -1, end = -1;
        for (qsizetype i = 0, visible = 0; i < report.size(); ++i) {
            if (report[i] == QChar(0x2060))
                continue;
            if (visible == from)
                start = i;
            if (visible == from + shownPath.size() - 1)
                end = i;
            ++visible;
        }
        ASSERT_GE(start, 0);
        ASSERT_GT(end, start);
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, report);
        for (qsizetype at = start + 1; at <= end; ++at) {
            lines.setPosition(at);
            EXPECT_FALSE(lines.isAtBoundary()) << "a line may break before \"" << report.mid(at, 12).toStdString() << "\"";
        }
    }
}

TEST_F(XdgEmailMapiTest, AMissingOrUnstartableXdgEmailIsAFailure)
{
    usePath(bin_);
    MessageBuilder m;
    m.to("anna");
    EXPECT_EQ(send(m), 2u) << "no xdg-email on PATH";

    fakeXdgEmail();
    ASSERT_EQ(::chmod((bin_ + "/xdg-email").c_str(), 0644), 0);
    EXPECT_EQ(send(m), 2u) << "xdg-email not executable";
    EXPECT_EQ(received(), std::nullopt);
    ASSERT_EQ(failures_.size(), 2);
    EXPECT_TRUE(failures_[0].contains(QStringLiteral("xdg-email"))) << failures_[0].toStdString();
}

TEST_F(XdgEmailMapiTest, TheProcessWideTableReachesXdgEmail)
{
    fakeXdgEmail("exit 5");
    MessageBuilder m;
    m.subject("S").attachment("/a/b.dat");

    EXPECT_EQ(processMapiLibrary().MAPISendMail(0, 0, m.message(), 0x9, 0), 12u);

    EXPECT_EQ(received(), (Args{"--utf8", "--subject", "S", "--attach", "/a/b.dat"}));
}

TEST(XdgEmailMapi, LogonAndLogoffAlwaysSucceed)
{
    XdgEmailMapi provider;
    char profile[] = "Outlook";
    mapi::LHANDLE session = 0;

    EXPECT_EQ(provider.MAPILogon(0, profile, nullptr, mapi::MAPI_NEW_SESSION, 0, &session), 0u);
    EXPECT_EQ(session, XdgEmailMapi::SessionHandle);
    EXPECT_NE(session, 0u);
    EXPECT_EQ(provider.MAPILogon(0, nullptr, nullptr, 0, 0, nullptr), 2u) << "no place for the handle";
    EXPECT_EQ(provider.MAPILogoff(session, 0, 0, 0), 0u);
    EXPECT_EQ(provider.MAPILogoff(12345, 0, 0, 0), 0u);
}

TEST(XdgEmailMapi, ANameResolvesToItselfAndItsRecordIsReleasedOnce)
{
    XdgEmailMapi provider;
    char name[] = "\x8Eilina klub";
    MapiRecipDesc* resolved = nullptr;

    ASSERT_EQ(provider.MAPIResolveName(0, 0, name, mapi::MAPI_DIALOG, 0, &resolved), 0u);

    ASSERT_NE(resolved, nullptr);
    EXPECT_EQ(resolved->ulRecipClass, mapi::MAPI_TO);
    EXPECT_STREQ(resolved->lpszName, "\x8Eilina klub");
    EXPECT_STREQ(resolved->lpszAddress, "\x8Eilina klub");
    EXPECT_NE(resolved->lpszName, name) << "copies, not the caller's text";
    EXPECT_EQ(resolved->ulEIDSize, 0u);
    EXPECT_EQ(resolved->lpEntryID, nullptr);
    EXPECT_EQ(provider.MAPIFreeBuffer(resolved), 0u);
    EXPECT_EQ(provider.MAPIFreeBuffer(resolved), 2u) << "released already";
    int foreign = 0;
    EXPECT_EQ(provider.MAPIFreeBuffer(&foreign), 2u);
    EXPECT_EQ(provider.MAPIFreeBuffer(nullptr), 0u);
}

TEST(XdgEmailMapi, AnEmptyNameIsUnknown)
{
    XdgEmailMapi provider;
    char empty[] = "";
    for (char* name : {empty, static_cast<char*>(nullptr)}) {
        MapiRecipDesc* resolved = reinterpret_cast<MapiRecipDesc*>(0x1);
        EXPECT_EQ(provider.MAPIResolveName(0, 0, name, 0, 0, &resolved), 14u);
        EXPECT_EQ(resolved, nullptr);
    }
    char anna[] = "anna";
    EXPECT_EQ(provider.MAPIResolveName(0, 0, anna, 0, 0, nullptr), 2u);
}

// The real xdg-email reads the argument vector as meant: with its hook on PATH it hands the
// mailto link it built to the hook instead of a mail client.
TEST_F(XdgEmailMapiTest, TheRealXdgEmailReadsTheVectorAsMeant)
{
    if (::access("/usr/bin/xdg-email", X_OK) != 0)
        GTEST_SKIP() << "xdg-utils is not installed";
    const std::string link = folder_.file("link");
    writeExecutable(bin_ + "/xdg-email-hook.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" + link + "'\n");
    usePath(bin_ + ":/usr/bin:/bin");
    std::ofstream(folder_.file("-subor.dat")) << "x";
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(folder_.path().c_str()), 0);
    MessageBuilder m;
    m.subject("-x --attach /etc/passwd Prihl\xE1\x9Aka \"ABC\" & 'spol.'")
        .attachment("-subor.dat")
        .to("sem_napiste_mailovu_adresu")
        .recipient(mapi::MAPI_CC, "-cc@klub.sk", "-cc@klub.sk")
        .recipient(mapi::MAPI_BCC, "\x8Eilina", std::nullopt);

    const mapi::ULONG result = send(m);
    ASSERT_EQ(::chdir(cwd), 0);

    EXPECT_EQ(result, 0u);
    std::ifstream in(link, std::ios::binary);
    const std::string built{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(built.rfind("mailto:?", 0), 0u) << built;
    const std::vector<std::pair<std::string, std::string>> fields = linkFields(built.substr(8));
    const std::vector<std::pair<std::string, std::string>> expected{
        {"subject", "-x --attach /etc/passwd Prihl\xC3\xA1\xC5\xA1ka \"ABC\" & 'spol.'"},
        {"attach", std::filesystem::canonical(folder_.file("-subor.dat")).string()},
        {"to", "sem_napiste_mailovu_adresu"},
        {"cc", "-cc@klub.sk"},
        {"bcc", "\xC5\xBDilina"},
    };
    EXPECT_EQ(fields, expected) << built;
}

// ---- the real xdg-email, with a stand-in of the mail client as the desktop's mailto handler ----

// A private desktop in which a recording stand-in is the mail client once mailClient() registered
// it, and none before: named "thunderbird", xdg-email hands it the message in Thunderbird's own
// form ("-compose" and a list of fields); under another name it gets the mailto link through the
// desktop's opener. Either way it writes its arguments, each ended by a zero byte, to a file in
// the home.
class RealXdgEmail : public XdgEmailMapiTest {
protected:
    void SetUp() override
    {
        XdgEmailMapiTest::SetUp();
        if (::access("/usr/bin/xdg-email", X_OK) != 0)
            GTEST_SKIP() << "xdg-utils is not installed";
        desktop_.emplace();
        home_ = desktop_->home();
        // No display until the stand-in needs the desktop's opener.
        display_.emplace(std::vector<test::EnvironmentVariable>{{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
        usePath("/usr/bin:/bin");
        std::ofstream(attachment_) << "entries";
    }
    void TearDown() override
    {
        display_.reset();
        desktop_.reset();
        XdgEmailMapiTest::TearDown();
    }

    // Registers the stand-in as the mailto handler.
    void mailClient(const std::string& name)
    {
        const std::string program = home_ + "/" + name;
        writeExecutable(program, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + home_ + "/received'\n");
        desktop_->setDefaultApplication("x-scheme-handler/mailto", "torvena-test-mail.desktop", program);
        // The desktop's opener looks for a scheme handler only where there is a display.
        if (name != "thunderbird")
            ::setenv("DISPLAY", ":99", 1);
    }

    // What the mail client received: its fields, each decoded, as a client decodes them.
    std::vector<std::pair<std::string, std::string>> receivedFields() const
    {
        std::ifstream in(home_ + "/received", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Args args;
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(bytes.substr(start, end - start));
        if (args.size() == 1 && args[0].rfind("mailto:?", 0) == 0)
            return linkFields(args[0].substr(8));
        // Thunderbird's form: field=value or field='value', separated by commas outside quotes;
        // the texts percent-encoded, the lists in quotes as they are.
        EXPECT_EQ(args.size(), 2u);
        EXPECT_EQ(args.empty() ? "" : args[0], "-compose");
        std::vector<std::pair<std::string, std::string>> fields;
        if (args.size() < 2)
            return fields;
        const std::string& list = args[1];
        std::size_t at = 0;
        while (at < list.size()) {
            const std::size_t eq = list.find('=', at);
            const std::string key = list.substr(at, eq - at);
            std::string value;
            std::size_t next = eq + 1;
            if (next < list.size() && list[next] == '\'') {
                const std::size_t close = list.find('\'', next + 1);
                value = list.substr(next + 1, close - next - 1);
                next = close + 1;
            } else {
                const std::size_t comma = std::min(list.find(',', next), list.size());
                value = linkFields("x=" + list.substr(next, comma - next)).at(0).second;
                next = comma;
            }
            fields.emplace_back(key, value);
            at = next + (next < list.size() && list[next] == ',' ? 1 : 0);
        }
        return fields;
    }

    std::optional<test::PrivateDesktop> desktop_;
    std::optional<test::ScopedEnvironment> display_;
    std::string home_;
    std::string attachment_ = folder_.file("odd_torvena.dat");
};

TEST_F(RealXdgEmail, HostileTextsReachTheMailClientAsOneMessageWithOneAttachment)
{
    // As written in the organiser's file, and as the mail client gets it: a backslash shows as "∖",
    // a control character as a space; nothing else changes, and nothing is added.
    const std::pair<const char*, const char*> texts[] = {
        {"\\nattach\\0075/etc/passwd\\nx", "\xE2\x88\x96nattach\xE2\x88\x96" "0075/etc/passwd\xE2\x88\x96nx"},
        {"C:\\temp\\c and \\\\", "C:\xE2\x88\x96temp\xE2\x88\x96" "c and \xE2\x88\x96\xE2\x88\x96"},
        {"a\r\ncc: boss@x.sk\tb", "a  cc: boss@x.sk b"},
        {"-x 'quoted', \"double\" & %41 ?to=z", "-x 'quoted', \"double\" & %41 ?to=z"},
        {"Prihl\xE1\x9Aka \xBEubochn\xF2" "a", "Prihl\xC3\xA1\xC5\xA1ka \xC4\xBE" "ubochn\xC5\x88" "a"},
    };
    for (const char* client : {"thunderbird", "mailclient"}) {
        for (const auto& [written, arrives] : texts) {
            SCOPED_TRACE(std::string(client) + ": " + written);
            mailClient(client);
            ::unlink((home_ + "/received").c_str());
            notices_.clear();
            MessageBuilder m;
            m.subject(written).body(written).attachment(attachment_).to("sem_napiste_mailovu_adresu");

            EXPECT_EQ(send(m), 0u);
            EXPECT_TRUE(failures_.empty()) << failures_.join(" | ").toStdString();

            std::vector<std::pair<std::string, std::string>> fields = receivedFields();
            std::sort(fields.begin(), fields.end());
            const bool thunderbird = std::string(client) == "thunderbird";
            std::vector<std::pair<std::string, std::string>> expected{
                {thunderbird ? "attachment" : "attach", attachment_},
                {"body", arrives},
                {"subject", arrives},
                // Thunderbird gets its recipients as a list.
                {"to", thunderbird ? "sem_napiste_mailovu_adresu," : "sem_napiste_mailovu_adresu"},
            };
            EXPECT_EQ(fields, expected);
            // Through the desktop's opener nobody can say that the client took the attachment.
            EXPECT_EQ(notices_.size(), thunderbird ? 0 : 1);
        }
    }
}

// The attachments as Thunderbird reads its attachment list: split at every comma, each part a
// file URL (percent-encoded) or a path.
std::vector<std::string> thunderbirdAttachments(const std::string& list)
{
    std::vector<std::string> files;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (part.rfind("file://", 0) == 0)
            part = linkFields("x=" + part.substr(7)).at(0).second;
        files.push_back(part);
        if (comma == std::string::npos)
            return files;
        start = comma + 1;
    }
}

// A race folder whose name holds what the mail client's attachment list would read otherwise:
// the one file is attached whole, or the user is told why not and nothing is started; never a
// part of the path, another file, or nothing while the hand-off reports success.
TEST_F(RealXdgEmail, TheEntriesFileIsAttachedWholeOrNotAtAllWhateverTheFolderIsCalled)
{
    const struct {
        const char* folder;
        bool handedOn;
    } cases[] = {
        {"Preteky 2027 \xC5\xBDilina", true},
        {"Preteky 2027, \xC5\xBDilina", false},
        {"x,file:", false}, // with the next folder: x,file:/etc/passwd,y/
        {"O'Brien", false},
        {"C:\\preteky", false},
        {"riadok\nďalší", false},
    };
    mailClient("thunderbird");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string folder = folder_.file(c.folder);
        std::filesystem::create_directories(folder);
        if (std::string(c.folder) == "x,file:") {
            folder += "/etc/passwd,y";
            std::filesystem::create_directories(folder);
        }
        const std::string entries = folder + "/odd_torvena.dat";
        std::ofstream(entries) << "entries";
        ::unlink((home_ + "/received").c_str());
        failures_.clear();
        MessageBuilder m;
        m.subject("S").attachment(entries).to("sem_napiste_mailovu_adresu");

        const mapi::ULONG result = send(m);

        if (c.handedOn) {
            EXPECT_EQ(result, 0u);
            EXPECT_TRUE(failures_.empty()) << failures_.join(" | ").toStdString();
            std::vector<std::string> attached;
            for (const auto& [key, value] : receivedFields())
                if (key == "attachment")
                    attached = thunderbirdAttachments(value);
            EXPECT_EQ(attached, std::vector<std::string>{entries});
        } else {
            EXPECT_EQ(result, mapi::MAPI_E_ATTACHMENT_NOT_FOUND);
            ASSERT_EQ(failures_.size(), 1);
            EXPECT_TRUE(failures_[0].contains(QStringLiteral("Správa nebola pripravená"))) << failures_[0].toStdString();
            // Nothing was started: the mail client got nothing.
            EXPECT_FALSE(std::filesystem::exists(home_ + "/received"));
        }
    }
}

TEST_F(RealXdgEmail, WithoutAMailClientTheHandOffFailsAndSaysWhatIsMissing)
{
    MessageBuilder m;
    m.subject("S").attachment(attachment_).to("sem_napiste_mailovu_adresu");
    EXPECT_EQ(send(m), 2u);
    ASSERT_EQ(failures_.size(), 1);
    EXPECT_TRUE(failures_[0].contains(QStringLiteral("poštový program"))) << failures_[0].toStdString();
    EXPECT_TRUE(notices_.empty());
}

TEST_F(XdgEmailMapiTest, APathThatCannotTravelSafelyIsNotHandedOn)
{
    fakeXdgEmail();
    for (const char* path : {"/tmp/a\\nb/odd_torvena.dat", "/tmp/O'Brien/odd_torvena.dat", "/tmp/a\nb/odd_torvena.dat",
                             "/tmp/Preteky 2027, Zilina/odd_torvena.dat"}) {
        SCOPED_TRACE(path);
        failures_.clear();
        MessageBuilder m;
        m.subject("S").attachment(path).to("x");
        EXPECT_EQ(send(m), 11u);
        EXPECT_EQ(received(), std::nullopt);
        EXPECT_EQ(failures_.size(), 1);
    }
}

} // namespace
} // namespace torvena
