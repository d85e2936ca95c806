// torvena-data: the race folder's data files from the command line.
//
//   torvena-data dump [--csv] [--kind KIND] FILE   one data file as readable text, one record a line,
//                                                  or the listing torvena.rtf as its text
//   torvena-data check FOLDER                      what would trouble the program or the organiser
//   torvena-data sample FOLDER                     the sample race (also --from FILE FOLDER, --print-sample)
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "console.h"
#include "data/errors.h"
#include "data_check.h"
#include "data_dump.h"
#include "listing_dump.h"
#include "rtf_text.h"
#include "read_only_file_api.h"
#include "sample_command.h"
#include "system_code_page.h"
#include "utf8_path.h"

namespace {

using namespace torvena;

constexpr const char* usage =
    "usage: torvena-data dump [--csv] [--kind KIND] FILE\n"
    "       torvena-data check FOLDER\n"
    "       torvena-data sample FOLDER | --from DESCRIPTION.json FOLDER | --print-sample\n"
    "\n"
    "dump    prints a data file as UTF-8 text, one record a line with its number; --csv for a\n"
    "        spreadsheet. The kind of file follows from its name; --kind KIND names it otherwise:\n"
    "        race (vd00.dat), disciplines (vd01.dat), clubs (vd04.dat), athletes (vd06.dat),\n"
    "        entries (odd_torvena.dat), listing (torvena.rtf: the listing's text, line by line).\n"
    "check   reports errors, warnings and notes about the files in FOLDER; exits with 1 when it\n"
    "        finds an error.\n"
    "sample  writes the organiser's four files of the sample race into FOLDER.\n";

bool isFolder(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(pathFromUtf8(path), ec);
}

// One run of the tool: what it prints is collected in `out`, its messages in `err`, and both are
// written when it is done (console.h).
class DataTool {
public:
    DataTool(const CodePage& codePage, std::ostream& out, std::ostream& err) : codePage_(codePage), out_(out), err_(err)
    {
    }

    int run(const std::vector<std::string>& all)
    {
        if (all.empty())
            return usageError("no command given");
        const std::string& command = all[0];
        const std::vector<std::string> args(all.begin() + 1, all.end());
        if (command == "--help" || command == "-h" || command == "help") {
            out_ << usage;
            return 0;
        }
        if (command == "dump")
            return dump(args);
        if (command == "check")
            return check(args);
        if (command == "sample")
            return runSampleCommand("torvena-data sample", args, codePage_, out_, err_);
        return usageError("unknown command " + command);
    }

private:
    int usageError(const std::string& message)
    {
        err_ << "torvena-data: " << message << '\n' << usage;
        return 2;
    }

    int failure(const std::string& message)
    {
        err_ << "torvena-data: " << message << '\n';
        return 1;
    }

    int dump(const std::vector<std::string>& args)
    {
        DumpFormat format = DumpFormat::Text;
        std::optional<DataKind> kind;
        bool listing = false; // torvena.rtf: its text, not records
        std::optional<std::string> file;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string_view a = args[i];
            std::string_view kindArg;
            if (a == "--csv") {
                format = DumpFormat::Csv;
                continue;
            }
            if (a == "--kind") {
                if (i + 1 == args.size())
                    return usageError("--kind needs a kind: race, disciplines, clubs, athletes, entries or listing");
                kindArg = args[++i];
            } else if (a.starts_with("--kind=")) {
                kindArg = a.substr(7);
            } else if (a.starts_with("-") && a != "-") {
                return usageError("unknown option " + std::string(a));
            } else if (file) {
                return usageError("dump takes one file");
            } else {
                file = std::string(a);
                continue;
            }
            listing = isListingKindWord(kindArg);
            kind = listing ? std::nullopt : kindFromWord(kindArg);
            if (!kind && !listing)
                return usageError("unknown kind \"" + std::string(kindArg) +
                                  "\"; use race, disciplines, clubs, athletes, entries or listing");
        }
        if (!file)
            return usageError("dump needs a file");
        if (!kind && !listing)
            kind = kindFromFileName(*file);
        if (!kind && !listing)
            listing = isListingFileName(*file);
        if (!kind && !listing)
            return usageError("cannot tell the kind of " + *file +
                              " from its name; name it with --kind race|disciplines|clubs|athletes|entries|listing");
        if (listing && format == DumpFormat::Csv)
            return usageError("--csv is for the data files; the listing is printed as its text");
        if (isFolder(*file))
            return failure(*file + " is a folder; dump takes one data file (check takes a folder)");

        ReadOnlyFileApi api;
        std::ostringstream text;
        try {
            if (listing)
                dumpListing(api, codePage_, *file, text);
            else
                dumpDataFile(api, codePage_, *file, *kind, format, text);
        } catch (const IoError& e) {
            return failure("cannot read " + *file + ": " + e.what());
        } catch (const RtfError& e) {
            return failure(*file + " is not a complete RTF document: " + e.what());
        } catch (const ListingCodePageError& e) {
            return failure(*file + ": " + e.what());
        }
        out_ << text.str();
        return 0;
    }

    int check(const std::vector<std::string>& args)
    {
        if (args.size() != 1)
            return usageError(args.empty() ? "check needs a folder" : "check takes one folder");
        const std::string& folder = args[0];
        if (!isFolder(folder))
            return failure(folder + ": no such folder");

        ReadOnlyFileApi reader;
        const std::vector<Finding> findings = checkFolder(folder, reader, systemFileApi(), codePage_);
        int counts[3] = {};
        for (const Finding& f : findings) {
            out_ << formatFinding(f) << '\n';
            ++counts[int(f.severity)];
        }
        auto counted = [](int n, const char* word) {
            return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
        };
        out_ << folder << ": ";
        if (findings.empty())
            out_ << "no problems found\n";
        else
            out_ << counted(counts[int(Severity::Error)], "error") << ", "
                 << counted(counts[int(Severity::Warning)], "warning") << ", "
                 << counted(counts[int(Severity::Note)], "note") << '\n';
        return counts[int(Severity::Error)] > 0 ? 1 : 0;
    }

    const CodePage& codePage_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace

int main(int argc, char** argv)
{
    std::ostringstream out, err;
    const int exitCode = DataTool(systemCodePage(), out, err).run(commandArguments(argc, argv));
    return finishCommand("torvena-data", exitCode, out.str(), err.str());
}
