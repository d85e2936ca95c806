#pragma once
// Simple MAPI on Windows: the five entry points of MAPI32.DLL, the system's front of the default
// mail client, behind the program's table.
//
// The program's texts are Windows-1250 bytes and its paths UTF-8, while the DLL takes every text in
// the system's ANSI code page. Each call therefore gets copies of its texts in that code page,
// made for the call and released when it returns; everything else (flags, handles, counts,
// positions, entry identifiers, file types) reaches the DLL as it was given:
// - subject, body, message type, date, conversation, every name and address, the profile name,
//   the password and the name to resolve: Windows-1250 to the ANSI code page;
// - an attachment's path and display name: UTF-8 to the ANSI code page. When the path has a
//   character that the code page cannot hold, the path goes in its short (8.3) form, which names
//   the same file in letters the code page has; a display name that cannot be held either becomes
//   the last part of that short form. Without a short form (a file system that makes none, a file
//   that does not exist) the path goes with "?" for the missing characters, and the mail client
//   reports that it cannot find the attachment.
// A character that the ANSI code page does not hold becomes "?", never a look-alike. Where the
// ANSI code page is Windows-1250, as on the systems the program serves, the texts arrive as the
// program holds them.
//
// The record that MAPIResolveName hands back reaches the caller as the DLL made it, in the ANSI
// code page, and goes back to MAPIFreeBuffer as it is: the record is the DLL's memory, and the
// program never resolves names (its one message goes to a placeholder that the user replaces), so
// no text of it returns to the program's own texts.
#include <string>

#include "platform/mapi.h"

namespace torvena {

// Loads the DLL of that name from the system folder when it runs (the table runs it at the first
// call of any entry point), never from the program's folder or the current folder: the program is
// copied into the race folder, which someone else's files fill. Yields nothing when the DLL does not
// load, and leaves empty every entry point that the DLL does not export. The DLL stays loaded while
// any of its entry points exists.
LoadedMapiLibrary::Loader win32MapiLoader(std::wstring dllName = L"MAPI32.DLL");

// The process-wide table on MAPI32.DLL. It lives until the process ends, and the DLL with it: a mail
// client may still be at work inside it when the program's own objects go.
MapiLibrary& win32MapiLibrary();

} // namespace torvena
