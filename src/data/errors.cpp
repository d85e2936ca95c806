/*
 * Turns a numeric code, a list index or a rejected text into the message an exception carries to
 * the error box.
 */
#include "data/errors.h"

namespace torvena {

std::string IoError::textFor(int code)
{
    switch (code) {
    case io::FileNotFound: return "File not found";
    case io::InvalidFilename: return "Invalid filename";
    case io::TooManyOpenFiles: return "Too many open files";
    case io::AccessDenied: return "File access denied";
    case io::ReadBeyondEnd: return "Read beyond end of file";
    case io::DiskFull: return "Disk full";
    case io::InvalidNumericInput: return "Invalid numeric input";
    // LockViolation, FileExists and NotOpen also land here, so 103 gives "I/O error 103".
    default: return "I/O error " + std::to_string(code);
    }
}

IoError::IoError(int code) : std::runtime_error(textFor(code)), code_(code) {}

// Bypasses textFor(), so what() returns the caller's wording while code() still tells which
// failure it was.
IoError::IoError(int code, const std::string& text) : std::runtime_error(text), code_(code) {}

ListIndexError::ListIndexError(long index)
    : std::runtime_error("List index out of bounds (" + std::to_string(index) + ")")
{
}

ConvertError::ConvertError(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value")
{
}

} // namespace torvena
