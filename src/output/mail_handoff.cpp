/*
 * Builds the subject and body texts that go with the entries file, sends it through Simple MAPI,
 * and turns a send result or a mail client's exit status into the mail button's state and a
 * message.
 */
#include "output/mail_handoff.h"

#include "mail/send_mail.h"

namespace torvena {

std::string clubMailSubject(const std::string& clubCode)
{
    std::string subject = "prihl\xE1\x9Aka " + clubCode;
    // Codes may come padded: "AB  " leaves the word, a space and "AB"; an all-space code leaves
    // the word alone.
    while (!subject.empty() && subject.back() == ' ')
        subject.pop_back();
    return subject;
}

namespace {
// A control character of an organiser's text (CR, LF, NUL ...) would end the subject early on one
// route and add a line on the other: it is a space on both.
std::string withoutControls(std::string text)
{
    // Without the cast, where char is signed, bytes from 0x80 up would compare as negative and
    // Slovak letters would turn into spaces.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}
} // namespace

std::string mailSubject(const std::string& clubCode, const std::string& raceTitle)
{
    return withoutControls(clubMailSubject(clubCode) + " na " + raceTitle);
}

std::string mailBody(const std::string& entriesPath)
{
    // The literal is split before "bor" because b is a hex digit and would extend the \xBA escape.
    return withoutControls("K spr\xC3\xA1ve pripojte s\xC3\xBA" "bor " + entriesPath + " a spr\xC3\xA1vu odo\xC5\xA1lite.");
}

mapi::ULONG handOverByMapi(MapiLibrary& mapi, const Registry& registry, mapi::ULONG_PTR window, const std::string& subject,
                    const std::string& entriesPath)
{
    TMAPIMail mail(window, mapi, registry);
    mail.setSubject(subject);
    mail.setBody({});
    mail.Recipients().push_back(MailPlaceholderRecipient);
    mail.Attachments().push_back(entriesPath);
    mail.setEditDialog(true);
    mail.Send();
    return mapi::ULONG(mail.LastResult());
}

AfterHandOff afterMapiSend(mapi::ULONG sendResult) { return {sendResult != mapi::SUCCESS_SUCCESS, {}}; }

AfterHandOff afterMailClientFailed(int exitStatus)
{
    const std::string again = "; ak sa správa neodoslala, pripravte ju znova.";
    if (exitStatus < 0)
        return {true, "Poštový program bol neočakávane ukončený" + again};
    return {true, "Poštový program skončil s chybou (kód " + std::to_string(exitStatus) + ")" + again};
}

} // namespace torvena
