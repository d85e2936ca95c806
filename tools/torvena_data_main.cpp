// torvena-data: the race folder's data files from the command line.
//
//   torvena-data dump [--csv[=excel|plain]] [--kind KIND] FILE   one data file as readable text,
//                                                  one record a line, or the listing torvena.rtf as its text
//   torvena-data check FOLDER                      what would trouble the program or the organiser
//   torvena-data sample FOLDER                     the sample race (also --from FILE FOLDER, --print-sample)
//   torvena-data --help | --version
#include <algorithm>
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

// The usage with the CSV form this system's spreadsheets take.
constexpr std::string_view usageTemplate =
    "usage: torvena-data dump [--csv[=FORM]] [--kind KIND] FILE\n"
    "       torvena-data check FOLDER\n"
    "       torvena-data sample FOLDER\n"
    "       torvena-data sample --from DESCRIPTION.json FOLDER | --print-sample\n"
    "       torvena-data --help | --version\n"
    "\n"
    "Reads a race folder's data files; dump and check change nothing.\n"
    "\n"
    "dump    prints a data file as UTF-8 text, one record a line with its number.\n"
    "        The kind of file follows from its name; --kind KIND names it otherwise:\n"
    "        race (vd00.dat), disciplines (vd01.dat), clubs (vd04.dat),\n"
    "        athletes (vd06.dat), entries (odd_torvena.dat),\n"
    "        listing (torvena.rtf: the listing's text, line by line).\n"
    "  --csv[=FORM]  one line of column names, then a line per record, for a\n"
    "        spreadsheet. FORM excel: a UTF-8 byte-order mark and CRLF line ends,\n"
    "        as Excel needs them; plain: UTF-8 with LF line ends. Without FORM:\n"
    "        @CSV_DEFAULT@ on this system.\n"
    "check   reports errors, warnings and notes about the files in FOLDER, each with\n"
    "        its file and record number.\n"
    "sample  writes the organiser's four files of the sample race into FOLDER.\n"
    "\n"
    "Exit status: 0 done (check: no errors), 1 a file could not be read or written or\n"
    "check found an error, 2 a wrong command line.\n";

// Replaces the marker in usageTemplate with the form that csvFormat picks for a bare --csv; both
// ask spreadsheetsNeedExcelCsv(), so the help text and the behaviour agree. The template must keep
// the marker: if find() returned npos, replace() would throw std::out_of_range. One occurrence is
// replaced, so a second one would be printed as it stands.
std::string usage()
{
    std::string s(usageTemplate);
    const std::string_view mark = "@CSV_DEFAULT@";
    s.replace(s.find(mark), mark.size(), spreadsheetsNeedExcelCsv() ? "excel" : "plain");
    return s;
}

// TORVENA_VERSION has to be a macro that expands to a string literal, since it is joined to its
// neighbours by literal concatenation.
constexpr const char* version =
    "torvena-data (Torvena) " TORVENA_VERSION "\n"
    "Copyright (c) 2026 the Torvena developers\n"
    "License MIT: free to use, change and pass on; there is NO WARRANTY.\n";

bool isFolder(const std::string& path)
{
    // With the error_code overload a path that is missing or cannot be examined gives false
    // instead of throwing, just as a plain file does.
    std::error_code ec;
    return std::filesystem::is_directory(pathFromUtf8(path), ec);
}

// One run of the tool: what it prints is collected in `out`, its messages in `err`, and both are
// written when it is done (console.h).
class DataTool {
public:
    // Only references are kept, so the code page and both streams must outlive the tool.
    DataTool(const CodePage& codePage, std::ostream& out, std::ostream& err) : codePage_(codePage), out_(out), err_(err)
    {
    }

    // Picks the command from the first element, so `all` must not contain the program's name. The
    // result is the exit code, which each branch passes straight up.
    int run(const std::vector<std::string>& all)
    {
        // Must come before all[0] and all.begin() + 1, neither of which is valid on an empty
        // vector.
        if (all.empty())
            return usageError("no command given");
        const std::string& command = all[0];
        const std::vector<std::string> args(all.begin() + 1, all.end());
        // Tested before the search for --help, so "--version --help" is a usage error and not a
        // request for help.
        if (command == "--version") {
            if (!args.empty())
                return usageError(command + " takes no further arguments");
            out_ << version;
            return 0;
        }
        // As with GNU tools, --help anywhere among dump's or check's arguments; sample has its own.
        const auto helpAsked = [&] {
            // The search starts at the command itself, which is how a bare "--help" or "-h" is
            // recognised. It also goes before any check of the command's name or arguments: "dump
            // --kind --help" prints the usage and returns 0.
            return command != "sample" && std::any_of(all.begin(), all.end(), [](const std::string& a) {
                       return a == "--help" || a == "-h";
                   });
        };
        if (command == "help" || helpAsked()) {
            out_ << usage();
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
    // Returns 2 so that a caller can report and leave in one statement. Every use comes before
    // anything is put into out_, so a wrong command line produces messages only.
    int usageError(const std::string& message)
    {
        err_ << "torvena-data: " << message << "\nTry 'torvena-data --help' for more information.\n";
        return 2;
    }

    // --csv alone takes the form this system's spreadsheets read; --csv=FORM names it.
    static std::optional<DumpFormat> csvFormat(std::string_view option)
    {
        if (option == "--csv")
            return spreadsheetsNeedExcelCsv() ? DumpFormat::ExcelCsv : DumpFormat::Csv;
        // Skips the six characters of "--csv=". The caller must have checked that prefix, because
        // substr throws on anything shorter. "--csv=" with nothing after it leaves an empty form,
        // which ends as nullopt.
        const std::string_view form = option.substr(6);
        if (form == "excel")
            return DumpFormat::ExcelCsv;
        if (form == "plain")
            return DumpFormat::Csv;
        return std::nullopt;
    }

    // The counterpart of usageError for a well-formed command that could not be carried out: exit
    // code 1, and no pointer to --help.
    int failure(const std::string& message)
    {
        err_ << "torvena-data: " << message << '\n';
        return 1;
    }

    // Works in three steps: read the arguments in any order, settle what kind of file it is, then
    // convert the file into a buffer. Wrong arguments return 2 before the file system is touched.
    int dump(const std::vector<std::string>& args)
    {
        DumpFormat format = DumpFormat::Text;
        // Never set together with `listing`. If both are still unset after the loop, the file's
        // name decides.
        std::optional<DataKind> kind;
        bool listing = false; // torvena.rtf: its text, not records
        std::optional<std::string> file;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string_view a = args[i];
            // Views into the strings of `args`, which stay in place throughout the loop. Every
            // branch that leaves this one unset continues or returns, so the code after the chain
            // runs for --kind alone.
            std::string_view kindArg;
            if (a == "--csv" || a.starts_with("--csv=")) {
                const std::optional<DumpFormat> csv = csvFormat(a);
                if (!csv)
                    return usageError("unknown CSV form \"" + std::string(a.substr(6)) + "\"; use --csv=excel or --csv=plain");
                format = *csv;
                continue;
            }
            if (a == "--kind") {
                if (i + 1 == args.size())
                    return usageError("--kind needs a kind: race, disciplines, clubs, athletes, entries or listing");
                // The next argument is taken as the kind whatever it looks like, and ++i keeps the
                // loop from reading it again as an option or a file.
                kindArg = args[++i];
            } else if (a.starts_with("--kind=")) {
                kindArg = a.substr(7);
            } else if (a.starts_with("-") && a != "-") {
                // A lone "-" is not an option here and goes on as a file name; "--" is refused.
                return usageError("unknown option " + std::string(a));
            } else if (file) {
                return usageError("dump takes one file");
            } else {
                file = std::string(a);
                continue;
            }
            // Both variables are assigned each time, so the last --kind wins: "--kind listing
            // --kind race" ends with listing false and kind race.
            listing = isListingKindWord(kindArg);
            kind = listing ? std::nullopt : kindFromWord(kindArg);
            if (!kind && !listing)
                return usageError("unknown kind \"" + std::string(kindArg) +
                                  "\"; use race, disciplines, clubs, athletes, entries or listing");
        }
        if (!file)
            return usageError("dump needs a file");
        // An explicit --kind outranks the name, which is how a renamed data file can be dumped.
        if (!kind && !listing)
            kind = kindFromFileName(*file);
        if (!kind && !listing)
            listing = isListingFileName(*file);
        if (!kind && !listing)
            return usageError("cannot tell the kind of " + *file +
                              " from its name; name it with --kind race|disciplines|clubs|athletes|entries|listing");
        // Has to wait until the kind is settled: --csv may stand before FILE, and the listing may
        // be known by its name alone.
        if (listing && format != DumpFormat::Text)
            return usageError("--csv is for the data files; the listing is printed as its text");
        if (isFolder(*file))
            return failure(*file + " is a folder; dump takes one data file (check takes a folder)");

        ReadOnlyFileApi api;
        // Collects the dump apart from out_, so a file that fails halfway leaves no partial
        // output, only the message. In the else branch below, *kind holds a value because the case
        // with neither kind nor listing has already returned.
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

    // Prints one line per finding and then a summary line; the exit code depends on the errors
    // alone.
    int check(const std::vector<std::string>& args)
    {
        if (args.size() != 1)
            return usageError(args.empty() ? "check needs a folder" : "check takes one folder");
        const std::string& folder = args[0];
        if (!isFolder(folder))
            return failure(folder + ": no such folder");

        ReadOnlyFileApi reader;
        const std::vector<Finding> findings = checkFolder(folder, reader, systemFileApi(), codePage_);
        // Indexed by the numeric value of Severity, so Error, Warning and Note must stay within 0
        // to 2, and a further severity would need a larger array.
        int counts[3] = {};
        for (const Finding& f : findings) {
            out_ << formatFinding(f) << '\n';
            ++counts[int(f.severity)];
        }
        // Adds the plural s for every number but one: "0 errors", "1 error", "2 errors".
        auto counted = [](int n, const char* word) {
            return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
        };
        // Two errors and a note give "FOLDER: 2 errors, 0 warnings, 1 note". The short form needs
        // an empty list, so a single note is enough to bring out the counts.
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
    // Declared before the tool, which refers to them, and read only after run() has returned.
    std::ostringstream out, err;
    const int exitCode = DataTool(systemCodePage(), out, err).run(commandArguments(argc, argv));
    return finishCommand("torvena-data", exitCode, out.str(), err.str());
}
