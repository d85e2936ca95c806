#pragma once
// The failures that end an event handler. Each carries the text the user sees in the error box.
#include <stdexcept>
#include <string>

namespace torvena {

// A failed file operation, with the numeric code the error box reports.
class IoError : public std::runtime_error {
public:
    explicit IoError(int code);
    int code() const { return code_; }

    static std::string textFor(int code);

protected:
    // A failure that the user is told about in words of its own instead of the code's text.
    IoError(int code, const std::string& text);

private:
    int code_;
};

// Reading a line of a list that does not exist ("List index out of bounds (-1)").
class ListIndexError : public std::runtime_error {
public:
    explicit ListIndexError(long index);
};

// A text that should hold a whole number and does not.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const std::string& text);
};

// A file of the program's own that another program moved, deleted or replaced while it was open
// here: nothing was written. The text (Windows-1250) says so and what the user can do.
class FileReplacedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Well-known codes of the file layer.
namespace io {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int LockViolation = 33;
inline constexpr int FileExists = 80;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int NotOpen = 103;
inline constexpr int InvalidNumericInput = 106;
} // namespace io

} // namespace torvena
