/*
 * Turns the command-line arguments into one action: print the usage, print the built-in race as
 * JSON, or write a race folder from the built-in race or a JSON file. The first argument picks the
 * action, and both ways of writing end in the same method, so they report alike. Results go to one
 * stream and messages to another. The helpers that print a message also return the exit code,
 * which the caller passes straight on.
 */
#include "sample_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "race_writer.h"
#include "utf8_path.h"

namespace torvena {

namespace {

// Keeps references to the code page and both streams, so these must outlive it; runSampleCommand
// uses it for a single statement.
class SampleCommand {
public:
    SampleCommand(const std::string& command, const CodePage& codePage, std::ostream& out, std::ostream& err)
        : command_(command), codePage_(codePage), out_(out), err_(err)
    {
    }

    std::string usage() const
    {
        return "usage: " + command_ + " FOLDER\n       " + command_ + " --from DESCRIPTION.json FOLDER\n       " +
               command_ + " --print-sample\n";
    }

    int usageError(const std::string& message) const
    {
        err_ << command_ << ": " << message << '\n' << usage();
        return 2;
    }

    int failure(const std::string& message) const
    {
        err_ << command_ << ": " << message << '\n';
        return 1;
    }

    // `source` names the description file in a message about one of its texts; messages about the
    // folder or its files ("cannot create ...", "cannot write ...") name those themselves.
    int writeFolder(const RaceDescription& race, const std::string& folder, const std::string& source = "") const
    {
        std::string error;
        // A text that cannot be converted is reported after the description's name, as in
        // "race.json: ...". The built-in race has no such file and leaves the prefix empty.
        if (!writeRaceFolder(race, folder, codePage_, &error))
            return failure(std::string_view(error).starts_with("cannot ") ? error : source + error);
        out_ << "wrote vd00.dat, vd01.dat, vd04.dat, vd06.dat to " << folder << " (" << race.disciplines.size()
             << " disciplines, " << race.clubs.size() << " clubs, " << race.athletes.size() << " athletes)\n";
        return 0;
    }

    int run(const std::vector<std::string>& args) const
    {
        const std::size_t n = args.size();
        // Stays empty without arguments, so the comparisons below need no check of their own.
        const std::string_view first = n >= 1 ? std::string_view(args[0]) : std::string_view();

        if (first == "--help" || first == "-h") {
            out_ << usage();
            return 0;
        }
        if (first == "--print-sample") {
            if (n != 1)
                return usageError("--print-sample takes no further arguments");
            out_ << raceDescriptionToJson(sampleRace());
            return 0;
        }
        if (first == "--from") {
            // The count includes the option itself: option, description, folder.
            if (n != 3)
                return usageError("--from needs a description file and a folder");
            // Named as the folder is.
            std::ifstream file(pathFromUtf8(args[1]), std::ios::binary);
            if (!file.is_open())
                return failure("cannot read " + args[1] + ": " + std::strerror(errno));
            // The extra parentheses around the first iterator keep this from being read as a
            // function declaration.
            const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (file.bad())
                return failure("cannot read " + args[1]);
            std::string error;
            const RaceDescription race = parseRaceDescription(json, &error);
            // Bad input yields an empty description, so only the message tells it from a race with
            // empty lists. Going on would replace the folder's files with empty data.
            if (!error.empty())
                return failure(args[1] + ": " + error);
            return writeFolder(race, args[2], args[1] + ": ");
        }
        // An empty argument is refused here as well, with "expected one folder".
        if (n != 1 || first.empty())
            return usageError(n == 0 ? "no folder given" : "expected one folder");
        // Tested after the count, so an unknown option followed by a folder gets "expected one
        // folder". A folder whose name starts with a dash can be given as "./-name".
        if (first.starts_with("-"))
            return usageError("unknown option " + std::string(first));
        return writeFolder(sampleRace(), args[0]);
    }

private:
    std::string command_;
    const CodePage& codePage_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace

int runSampleCommand(const std::string& command, const std::vector<std::string>& args, const CodePage& codePage,
                     std::ostream& out, std::ostream& err)
{
    return SampleCommand(command, codePage, out, err).run(args);
}

} // namespace torvena
