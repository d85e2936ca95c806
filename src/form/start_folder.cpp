/*
 * Settles the working folder before the form reads anything. A command line is first reduced to a
 * StartRequest, which only looks at what the name is; enterFolder() is the step that changes the
 * process's working folder. A start that asks for a choice goes through chooseRaceFolder()
 * instead, which repeats the chooser until a folder passes both the race header check and
 * enterFolder(), and remembers it only then. Messages for the user are built here as UTF-8 text.
 */
#include "form/start_folder.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "data/entries_file.h"
#include "data/organiser_files.h"

namespace torvena {

namespace {

// The files whose folder a file name on the command line stands for.
bool isRaceFile(std::string_view name)
{
    const std::array<const char*, 5> names = {RaceHeaderFileName, DisciplineFileName, ClubFileName, RosterFileName,
                                              EntriesFileName};
    for (const char* n : names)
        if (equalIgnoringAsciiCase(name, n))
            return true;
    return false;
}

std::string inQuotes(std::string_view name) { return "\xE2\x80\x9E" + std::string(name) + "\xE2\x80\x9C"; }

StartRequest refused(std::string message) { return {StartRequest::Refused, {}, std::move(message)}; }

} // namespace

StartRequest startRequest(const std::vector<std::string>& arguments,
                          const std::function<PathKind(const std::string&)>& kindOf, std::string_view separators)
{
    // Each pass drops one leading option, so the rules below see the words as if it had not been
    // given: "--choose-folder races" is decided exactly like "races". Only the option standing
    // last and alone asks for the chooser.
    if (!arguments.empty() && arguments[0] == ChooseFolderOption) {
        if (arguments.size() == 1)
            return {StartRequest::Choose, {}, {}};
        return startRequest(std::vector<std::string>(arguments.begin() + 1, arguments.end()), kindOf, separators);
    }
    if (arguments.empty())
        return {};
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h"))
        return {StartRequest::Help, {}, {}};
    // This comes after the help test, so "--help" with a second word is refused as two names. The
    // count in the message leaves out a dropped leading option.
    if (arguments.size() > 1)
        return refused("Torvena sa spúšťa nanajvýš s jedným priečinkom pretekov, nie s " +
                       std::to_string(arguments.size()) + " menami. Pomoc: --help.");
    const std::string& name = arguments[0];
    if (name.empty())
        return refused("Meno priečinka pretekov je prázdne.");
    // Tested before the file system is asked, so a folder whose name starts with "-" has to be
    // given as "./-name". A single "-" is treated as an ordinary name.
    if (name.size() > 1 && name[0] == '-')
        return refused("Neznáma voľba " + inQuotes(name) + ". Pomoc: --help.");
    // Only an existing regular file goes on below the switch; each other kind is answered here.
    switch (kindOf(name)) {
    case PathKind::Folder: return {StartRequest::Folder, name, {}};
    case PathKind::Missing: return refused("Priečinok pretekov " + inQuotes(name) + " neexistuje.");
    case PathKind::Other: return refused(inQuotes(name) + " nie je priečinok pretekov.");
    case PathKind::File: break;
    }
    // With "/" as separator, "races/VD00.DAT" has its last separator at 5: the file part is
    // "VD00.DAT" and the folder "races".
    const std::size_t end = name.find_last_of(separators);
    const std::string_view file = end == std::string::npos ? std::string_view(name) : std::string_view(name).substr(end + 1);
    if (!isRaceFile(file))
        return refused(inQuotes(name) + " nie je priečinok pretekov ani jeden z ich súborov (vd00.dat, vd01.dat, "
                                      "vd04.dat, vd06.dat, odd_torvena.dat).");
    // A bare file name lies in the folder the program was started in.
    if (end == std::string::npos)
        return {StartRequest::Folder, ".", {}};
    // A file right under the root, "/vd00.dat", is in the root.
    return {StartRequest::Folder, end == 0 ? name.substr(0, 1) : name.substr(0, end), {}};
}

namespace {

// A UTF-8 name as this system's path (on Windows a wide one, not the code page's).
std::filesystem::path pathOf(const std::string& utf8) { return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())); }

PathKind kindOf(const std::string& name)
{
    // With an error code, status() reports a failed look-up through the returned type instead of
    // throwing, and the tests below sort that type.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(pathOf(name), error);
    if (status.type() == std::filesystem::file_type::not_found)
        return PathKind::Missing;
    if (status.type() == std::filesystem::file_type::directory)
        return PathKind::Folder;
    if (status.type() == std::filesystem::file_type::regular)
        return PathKind::File;
    // A name the system cannot look at (no right to its folder) is no folder to work in either.
    return PathKind::Other;
}

// The codes are compared with portable conditions, so the same texts serve the error numbers of
// each system. Any other error shows the system's own wording.
std::string reasonOf(const std::error_code& error)
{
    if (error == std::errc::permission_denied)
        return "prístup zamietnutý.";
    if (error == std::errc::not_a_directory)
        return "nie je to priečinok.";
    if (error == std::errc::no_such_file_or_directory)
        return "priečinok neexistuje.";
    return error.message() + ".";
}

} // namespace

bool holdsRaceHeader(FileApi& files, const std::string& folder)
{
    return files.exists(organiserFilePath(files, folder, RaceHeaderFileName));
}

std::vector<std::string> rememberedFolders(const std::vector<std::string>& earlier, const std::string& chosen,
                                           std::size_t keep)
{
    // The chosen folder is in the list before the limit is tested, so it stays even with a `keep`
    // of 0. With earlier folders A, B, C, chosen B and `keep` 2, the result is B, A. Folders are
    // compared as exact text.
    std::vector<std::string> folders{chosen};
    for (const std::string& f : earlier)
        if (folders.size() < keep && f != chosen && !f.empty())
            folders.push_back(f);
    return folders;
}

std::string noRaceHeaderMessage(std::string_view folder)
{
    return "V priečinku " + inQuotes(folder) + " nie je hlavička pretekov vd00.dat. Vyberte priečinok, do "
           "ktorého ste uložili súbory od usporiadateľa (vd00.dat, vd01.dat, vd04.dat, vd06.dat).";
}

StartRequest startRequest(const std::vector<std::string>& arguments)
{
    // A backslash is an ordinary character in a POSIX file name, so it splits names only where the
    // system itself prefers it.
    const bool backslashes = std::filesystem::path::preferred_separator == '\\';
    return startRequest(arguments, kindOf, backslashes ? "\\/" : "/");
}

// Changes the folder of the whole process, so relative names resolve against the new folder
// afterwards; entering the same relative name a second time would look for it inside itself.
// `message` is written only on failure.
bool enterFolder(const std::string& folder, std::string& message)
{
    std::error_code error;
    std::filesystem::current_path(pathOf(folder), error);
    if (!error)
        return true;
    message = "Do priečinka pretekov " + inQuotes(folder) + " sa nedá vstúpiť: " + reasonOf(error);
    return false;
}

bool chooseRaceFolder(const RaceFolderChooser& chooser, FileApi& files, Dialogs& dialogs, const std::string& title)
{
    const std::vector<std::string> earlier = chooser.remembered();
    std::string startAt = earlier.empty() ? std::string() : earlier.front();
    for (;;) {
        const std::optional<std::string> folder = chooser.ask(startAt, earlier);
        if (!folder)
            return false;
        // Set before the checks, so a refused folder is where the chooser opens next, and after
        // the loop this holds the accepted one.
        startAt = *folder;
        std::string refusal;
        // The header is looked for first, so a folder without it never becomes the working folder.
        if (!holdsRaceHeader(files, *folder))
            refusal = noRaceHeaderMessage(*folder);
        else if (enterFolder(*folder, refusal))
            break;
        dialogs.showError(title, refusal);
    }
    chooser.remember(rememberedFolders(earlier, startAt));
    return true;
}

std::string usageText(std::string_view program)
{
    const std::string p(program);
    // The forms in one column, their meanings in the next, counted in characters.
    const auto length = [](const std::string& text) {
        // Counts the bytes that do not continue a UTF-8 character: "PRIEČINOK" has 10 bytes but 9
        // characters, and counting bytes would shift its line's meaning one column to the left.
        std::size_t n = 0;
        for (const char c : text)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    // The longest form adds 16 characters to the program's name, a space and "--choose-folder".
    // With the indent of 2 that makes 18, leaving two spaces before the meanings; a longer option
    // needs a larger number here.
    const std::size_t column = length(p) + 20;
    const auto line = [column, &length](const std::string& form, const std::string& meaning) {
        const std::size_t used = length(form) + 2;
        // A form that reaches the column still gets one space, which also keeps the unsigned
        // subtraction from wrapping round.
        return "  " + form + std::string(column > used ? column - used : 1, ' ') + meaning + "\n";
    };
    return "Použitie: " + p + " [PRIEČINOK | SÚBOR | " + ChooseFolderOption + "]\n"
           "Prihláška oddielu na preteky: Torvena pracuje v priečinku, ktorý drží súbory\n"
           "usporiadateľa (vd00.dat, vd01.dat, vd04.dat, vd06.dat), a zapisuje do neho\n"
           "prihlášku odd_torvena.dat a výpis torvena.rtf.\n"
           "\n" +
           line(p, "pracuje v priečinku, v ktorom bol spustený") +
           line(p + " PRIEČINOK", "pracuje v priečinku pretekov PRIEČINOK") +
           line(p + " SÚBOR", "pracuje v priečinku súboru SÚBOR, ak je to jeden") +
           line("", "z týchto súborov alebo odd_torvena.dat") +
           line(p + " " + ChooseFolderOption, "ako štart z ponuky: opýta sa na priečinok") +
           line(p + " --help", "vypíše tento text") +
           "\n"
           "Návratová hodnota: 0 po riadnom konci, 1 bez grafického prostredia,\n"
           "2 ak priečinok pretekov neexistuje alebo sa doň nedá vstúpiť.\n";
}

} // namespace torvena
