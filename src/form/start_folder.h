#pragma once
// Where the program works: the folder it was started in, or the race folder its command line
// names. `torvena FOLDER` works in FOLDER exactly as if started there; `torvena FILE`, where FILE
// is one of the organiser's files (any letter case) or the entries file, in that file's folder.
// Anything else is refused with a message naming it, before anything is opened or written.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/file_api.h"
#include "platform/dialogs.h"

namespace torvena {

// What a name on the command line is on this system.
enum class PathKind { Missing, Folder, File, Other };

struct StartRequest {
    // Choose: started from the desktop's menu (`--choose-folder` alone), the user picks the race
    // folder in the system's folder chooser.
    enum Kind { Here, Folder, Help, Refused, Choose } kind = Here;
    std::string folder;  // Folder: the folder to work in, as the command line names it
    std::string message; // Refused: what to tell the user (UTF-8)
};

// The option the desktop's menu entry starts the program with; a file after it (the file manager's)
// is taken as without it.
inline constexpr const char* ChooseFolderOption = "--choose-folder";

// Whether `folder` holds the race header vd00.dat, in any letter case.
bool holdsRaceHeader(FileApi& files, const std::string& folder);

// The folders the chooser offers next time: `chosen` first, then the earlier ones without it, at
// most `keep`.
std::vector<std::string> rememberedFolders(const std::vector<std::string>& earlier, const std::string& chosen,
                                           std::size_t keep = 8);

// What the chooser says of a folder without the race header, before it asks again (UTF-8).
std::string noRaceHeaderMessage(std::string_view folder);

// The system's side of the choice of the race folder at a menu start.
struct RaceFolderChooser {
    // The folders remembered from earlier starts, the last one first.
    std::function<std::vector<std::string>()> remembered;
    // Keeps the folders for the next start.
    std::function<void(const std::vector<std::string>&)> remember;
    // Shows the system's folder chooser at `startAt` (the home folder when it is empty), offering
    // `earlier`; the folder picked (UTF-8), or nothing when the user cancels.
    std::function<std::optional<std::string>(const std::string& startAt, const std::vector<std::string>& earlier)> ask;
};

// Asks until the user picks a folder that holds the race header and can be entered; that folder is
// the working folder from then on and is remembered first. A folder without the race header, or
// one that cannot be entered, is refused in an error box with the reason, and the chooser asks
// again where the refused folder is. False when the user cancels: nothing is remembered or written then.
bool chooseRaceFolder(const RaceFolderChooser& chooser, FileApi& files, Dialogs& dialogs, const std::string& title);

// The exit status of a start the command line refused.
inline constexpr int RefusedStartStatus = 2;

// `arguments` are the command line's words after the program's name (UTF-8); `kindOf` tells what
// a name is; `separators` end a folder's part of a name ("/" on POSIX systems, "\\/" on Windows).
StartRequest startRequest(const std::vector<std::string>& arguments,
                          const std::function<PathKind(const std::string&)>& kindOf, std::string_view separators);

// The same with this system's files: what a name is, and its folder separators.
StartRequest startRequest(const std::vector<std::string>& arguments);

// Makes `folder` (UTF-8) the working folder, as if the program had been started there. False with
// the message for the user when the folder cannot be entered.
bool enterFolder(const std::string& folder, std::string& message);

// The one-screen usage text of `torvena --help`; `program` is the program's name as the user
// types it.
std::string usageText(std::string_view program);

} // namespace torvena
