#pragma once
#include <QString>
#include <string>

#include "data/file_api.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

namespace torvena {

// What the form gets from outside: the file system, the dialogs, the shell, the working folder
// and the application title. main() hands in the real ones; tests hand in doubles.
struct Services {
    FileApi& files;
    Dialogs& dialogs;
    Shell& shell;
    std::string folder;  // the working folder; every data file is named relative to it
    QString appTitle;    // the title of every error box
};

// The application title: the program file's name without its folder and without everything from
// its first full stop on, every letter after the first in lower case.
QString applicationTitle(const QString& programPath);

// The text of the standard error box: the message, with a full stop added when its last
// character sorts after ".".
QString errorBoxText(const std::string& message);

} // namespace torvena
