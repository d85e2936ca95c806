#pragma once
#include <QString>
#include <string>

#include "data/file_api.h"
#include "platform/dialogs.h"
#include "platform/mapi.h"
#include "platform/registry.h"
#include "platform/shell.h"

namespace torvena {

// What the form gets from outside: the file system, the dialogs, the shell, Simple MAPI and the
// registry, the working folder and the application title. main() hands in the real ones; tests
// hand in doubles.
struct Services {
    FileApi& files;
    Dialogs& dialogs;
    Shell& shell;
    MapiLibrary& mapi;
    const Registry& registry;
    std::string folder;  // the working folder; empty: the folder the program was started in
    QString appTitle;    // the title of every error box
};

// The application title: the program file's name without its folder and without everything from
// its first full stop on, every letter after the first in lower case.
QString applicationTitle(const QString& programPath);

// The text of the standard error box: the message, with a full stop added when its last
// character sorts after ".".
QString errorBoxText(const std::string& message);

} // namespace torvena
