#pragma once
// The command line and the standard streams, as each system has them. The tools work in UTF-8:
// on POSIX the arguments are the bytes given and the output bytes go out as they are; on Windows
// the arguments are taken from the wide command line, so that any letter of a folder's name
// arrives, and a console is written in wide characters, so that it shows the Slovak letters
// whatever its code page. Output to a file or a pipe is the same UTF-8 bytes on both systems,
// with the line ends the command wrote; a byte-order mark at the start of the output is left out
// on a console, which would show it.
#include <string>
#include <string_view>
#include <vector>

namespace torvena {

// The arguments after the program's name, in UTF-8 on Windows.
std::vector<std::string> commandArguments(int argc, char** argv);

// Write the whole text; false when it could not be written.
bool writeStandardOutput(std::string_view utf8);
bool writeStandardError(std::string_view utf8);

// Whether the spreadsheet a user of this system opens a CSV file with is Excel, which reads the
// file as UTF-8 only after a byte-order mark and wants CRLF line ends: on Windows. Elsewhere
// spreadsheets and text tools take plain UTF-8 with LF line ends, and a byte-order mark would end
// up in the first column's name.
bool spreadsheetsNeedExcelCsv();

// Hands a command's output and messages to the streams and returns the exit code: `exitCode`, or
// 1 when the output could not be written (a full disk, a closed pipe), which is then said on
// standard error, after `program`.
inline int finishCommand(const std::string& program, int exitCode, std::string_view out, std::string_view err)
{
    const bool written = writeStandardOutput(out);
    writeStandardError(err);
    if (written)
        return exitCode;
    writeStandardError(program + ": cannot write to standard output\n");
    return exitCode == 0 ? 1 : exitCode;
}

} // namespace torvena
