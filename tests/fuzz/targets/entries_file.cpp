// odd_torvena.dat, the entries file, read and changed through EntriesFile on a copy held in memory.
//
// The input is the file. Its bytes after the last whole record, which the file layer never reads,
// are also the script: one operation a byte (the low 3 bits choose it, the other 5 are its
// argument). A file without such bytes runs a fixed script that uses every operation. A model of
// the file and of EntryBuffer, kept here by byte offsets, says what every operation must do.
//
// One operation arms a fault of the file seam (a failing or short read, write, size or close) for
// the operation after it. What that operation does is then only required to fail, if at all, with
// an I/O error; afterwards the model takes the file and the buffer as they are, and every later
// operation must again do exactly what the model says, so a failure that leaves the file layer in
// a wrong state shows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "data/entries_file.h"
#include "data/errors.h"
#include "fuzz/support/fuzz_check.h"
#include "support/faulty_file_api.h"
#include "support/memory_file_api.h"

using namespace torvena;
using namespace torvena::test;
using torvena::test::FaultyFileApi;

namespace {

constexpr std::size_t R = sizeof(TEntryRec); // 76
constexpr const char* Path = "race/odd_torvena.dat";
constexpr const char* Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

enum Op : std::uint8_t { ReadHeader, ReadRecord, Enumerate, Append, SetDiscipline, Withdraw, ArmFault, Reopen };

std::uint8_t op(Op o, unsigned arg) { return std::uint8_t(o | (arg << 3)); }

// Every operation once, on the records that exist in most files.
const std::vector<std::uint8_t> FixedScript = {
    op(ReadHeader, 0), op(Enumerate, 0), op(ReadRecord, 1), op(Append, 7),     op(SetDiscipline, 1),
    op(Withdraw, 1),   op(Enumerate, 0), op(Reopen, 0),     op(ReadRecord, 2), op(Append, 30),
    op(Enumerate, 0),
};

void setText(std::string& rec, std::size_t offset, std::size_t width, const std::string& text)
{
    const std::size_t n = std::min(text.size(), width);
    rec[offset] = char(n);
    rec.replace(offset + 1, n, text, 0, n);
}

void writeRecord(std::string& file, std::size_t recNo, const std::string& rec)
{
    if (file.size() < (recNo + 1) * R)
        file.resize((recNo + 1) * R, '\0');
    file.replace(recNo * R, R, rec);
}

// What the file and EntryBuffer must hold, and whether the file is open.
struct Model {
    std::string file;
    std::string buffer = std::string(R, '\0');
    bool open = true;

    std::size_t records() const { return file.size() / R; }
    std::string record(std::size_t n) const { return file.substr(n * R, R); }

    // Reading record n by number: the record, or the part of it that is there and then a read
    // beyond the end of the file.
    std::optional<int> read(std::size_t n)
    {
        if (n < records()) {
            buffer = record(n);
            return std::nullopt;
        }
        if (n * R < file.size())
            buffer.replace(0, file.size() - n * R, file, n * R, std::string::npos);
        return io::ReadBeyondEnd;
    }
};

class Run {
public:
    explicit Run(const std::string& input) : faulty_(memory_), entries_(faulty_, Path, race_)
    {
        memory_.put(Path, input);
        model_.file = input;
        entries_.open();
    }

    void step(std::uint8_t byte)
    {
        const Op o = Op(byte & 7);
        const unsigned arg = byte >> 3;
        if (o == ArmFault) {
            arm(arg);
            return;
        }
        if (faultArmed_) {
            faulted(o, arg);
            return;
        }
        std::optional<int> expected;
        std::vector<std::int32_t> expectedNumbers, numbers;
        std::int32_t expectedRecNo = -1, recNo = -1;
        bool enumerated = false;
        std::optional<int> got;
        try {
            switch (o) {
            case ReadHeader:
                expected = model_.open ? model_.read(0) : io::NotOpen;
                entries_.readHeader();
                break;
            case ReadRecord: {
                const std::size_t n = arg % (model_.records() + 2);
                expected = model_.open ? model_.read(n) : io::NotOpen;
                entries_.readRecord(std::int32_t(n));
                FUZZ_CHECK(entries_.lastRecNo() == std::int32_t(n), "the record read is the one asked for");
                break;
            }
            case Enumerate:
                if (!model_.open)
                    expected = io::NotOpen;
                for (std::size_t n = 1; model_.open && n < model_.records(); ++n)
                    expectedNumbers.push_back(std::int32_t(n));
                if (!expectedNumbers.empty())
                    model_.buffer = model_.record(model_.records() - 1);
                enumerated = true;
                entries_.enumerateEntries([&](std::int32_t n) {
                    FUZZ_CHECK(std::size_t(n) < model_.records(), "only whole records are handed on");
                    FUZZ_CHECK(std::memcmp(entries_.EntryBuffer.bytes, model_.file.data() + std::size_t(n) * R, R) == 0,
                               "each entry is in EntryBuffer as the file holds it");
                    numbers.push_back(n);
                });
                break;
            case Append: {
                const std::int32_t athleteNo = std::int32_t(arg * 0x01010101u) - 16;
                const std::string name(Letters, arg % 26), born(Letters + 26, arg % 11), club(Letters, arg % 13);
                setModelEntry(athleteNo, name, born, club);
                if (!model_.open) {
                    expected = io::NotOpen;
                } else {
                    std::size_t end = model_.records();
                    if (end == 0) {
                        writeRecord(model_.file, 0, std::string(R, '\0'));
                        end = 1;
                    }
                    writeRecord(model_.file, end, model_.buffer);
                    expectedRecNo = std::int32_t(end);
                }
                recNo = entries_.appendEntry(athleteNo, name, born, club);
                break;
            }
            case SetDiscipline:
            case Withdraw: {
                const std::size_t n = arg % (model_.records() + 1);
                const std::string code(Letters + 20, arg % 5);
                expected = model_.open ? model_.read(n) : io::NotOpen;
                if (!expected) {
                    if (o == SetDiscipline)
                        setText(model_.buffer, 49, 3, code);
                    else
                        model_.buffer[53] = 0;
                    writeRecord(model_.file, n, model_.buffer);
                }
                if (o == SetDiscipline)
                    entries_.setDiscipline(std::int32_t(n), code);
                else
                    entries_.withdraw(std::int32_t(n));
                break;
            }
            case Reopen:
                if (entries_.isOpen())
                    entries_.close();
                entries_.open();
                model_.open = true;
                break;
            case ArmFault: break;
            }
        } catch (const IoError& e) {
            got = e.code();
        }
        FUZZ_CHECK(got == expected, "the operation fails exactly when, and as, the file says");
        if (enumerated && !got)
            FUZZ_CHECK(numbers == expectedNumbers, "every entry after the header is handed on once, in order");
        if (o == Append && !got)
            FUZZ_CHECK(recNo == expectedRecNo && entries_.lastRecNo() == recNo, "an entry goes to the end");
        FUZZ_CHECK(*memory_.bytes(Path) == model_.file, "the file holds what the operations wrote");
        FUZZ_CHECK(std::memcmp(entries_.EntryBuffer.bytes, model_.buffer.data(), R) == 0,
                   "EntryBuffer holds what was read and set last");
        FUZZ_CHECK(entries_.isOpen() == model_.open, "the file stays open");
        faulty_.resetLog();
    }

private:
    void setModelEntry(std::int32_t athleteNo, const std::string& name, const std::string& born, const std::string& club)
    {
        const auto u = static_cast<std::uint32_t>(athleteNo);
        for (std::size_t i = 0; i < 4; ++i)
            model_.buffer[4 + i] = char(std::uint8_t(u >> (8 * i)));
        setText(model_.buffer, 8, 20, name);
        setText(model_.buffer, 29, 8, born);
        setText(model_.buffer, 38, 10, club);
        model_.buffer[49] = 0;
        model_.buffer[53] = 1;
    }

    void arm(unsigned arg)
    {
        using F = FaultyFileApi::Op;
        static constexpr F Ops[] = {F::Read, F::Write, F::Size, F::Close, F::Open};
        static constexpr int Codes[] = {io::AccessDenied, io::DiskFull, 1117};
        const F which = Ops[arg % 5];
        const int nth = int(arg / 5 % 2) + 1;
        const unsigned kind = arg / 10; // 0..3
        if ((which == F::Read || which == F::Write) && kind == 3)
            faulty_.shortCall(which, nth, (arg * 11) % R, 0); // fewer bytes, no error: the end of the file
        else if ((which == F::Read || which == F::Write) && kind == 2)
            faulty_.shortCall(which, nth, (arg * 7) % R, io::DiskFull);
        else
            faulty_.failCall(which, nth, Codes[kind % 3]);
        faultArmed_ = true;
    }

    // An operation under an armed fault: it may fail, but only with an I/O error; then the model
    // starts again from what is there.
    void faulted(Op o, unsigned arg)
    {
        faultArmed_ = false;
        try {
            switch (o) {
            case ReadHeader: entries_.readHeader(); break;
            case ReadRecord: entries_.readRecord(std::int32_t(arg % (model_.records() + 2))); break;
            case Enumerate: entries_.enumerateEntries([](std::int32_t) {}); break;
            case Append: entries_.appendEntry(std::int32_t(arg), "Name", "2010", "CLUB"); break;
            case SetDiscipline: entries_.setDiscipline(std::int32_t(arg % (model_.records() + 1)), "7"); break;
            case Withdraw: entries_.withdraw(std::int32_t(arg % (model_.records() + 1))); break;
            case Reopen:
                if (entries_.isOpen())
                    entries_.close();
                entries_.open();
                break;
            case ArmFault: break;
            }
        } catch (const IoError&) {
        }
        faulty_.clearFaults();
        faulty_.resetLog();
        model_.file = *memory_.bytes(Path);
        model_.buffer.assign(reinterpret_cast<const char*>(entries_.EntryBuffer.bytes), R);
        model_.open = entries_.isOpen();
    }

    MemoryFileApi memory_;
    FaultyFileApi faulty_;
    TRaceHeaderRec race_{};
    EntriesFile entries_;
    Model model_;
    bool faultArmed_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t whole = size / R * R;
    std::vector<std::uint8_t> script(data + whole, data + size);
    if (script.empty())
        script = FixedScript;

    Run run(input);
    for (const std::uint8_t byte : script)
        run.step(byte);
    return 0;
}
