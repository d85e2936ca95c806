#pragma once
// A text file that is written line by line, as the listing is: created anew, each line ended with
// CR LF, closed. Lines are gathered in memory and reach the file in large chunks: when the gathered
// text grows past the chunk size, and at close. Every failure throws IoError with the file layer's
// code, as the record files do.
//
// Closing, also after a failure and also when the writer goes away without close(), first hands
// the gathered lines to the file, so the file always ends up holding every line written before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/file_api.h"

namespace torvena {

class TextFile {
public:
    static constexpr std::size_t DefaultChunkSize = 64 * 1024;

    explicit TextFile(FileApi& api, std::size_t chunkSize = DefaultChunkSize);
    // Closes an open file holding what was written; errors are swallowed here, call close() to see them.
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Creates the file, or empties an existing one. A file without write bits, a symbolic link and
    // a file with another name besides are refused with "access denied" and stay as they were.
    // Once open, the file is written only while it is still the one at its name: a file that
    // another program moved, deleted or replaced meanwhile gets nothing more, and the call that
    // would have written throws FileReplacedError.
    void create(const std::string& path);
    // Writes the bytes as they are, then CR LF.
    void writeLine(std::string_view line);
    // The same for a line made in place: lineRoom() gives room for a line of at most `most`
    // bytes, in which the caller writes it, and endLine() takes its first `size` bytes as the
    // line. A writer of many lines so copies each once.
    char* lineRoom(std::size_t most);
    void endLine(std::size_t size);
    // Hands the gathered lines to the file, makes them durable on the disk, then closes it. The
    // handle is released even when the last write or the sync fails.
    void close();

    bool isOpen() const { return handle_ != FileApi::NoHandle; }

private:
    void requireOpen() const;
    // Writes the gathered text at the end of what the file holds. A write that fails drops the
    // text it could not write, so that the file keeps what the system took and closing afterwards
    // does not fail over the same text again.
    void flush();

    FileApi* api_;
    std::size_t chunkSize_;
    FileApi::Handle handle_ = FileApi::NoHandle;
    std::string path_;
    std::uint64_t written_ = 0; // bytes in the file
    // Gathered, not yet in the file: the first `pendingSize_` bytes of `pending_`, whose room
    // stays from chunk to chunk.
    std::string pending_;
    std::size_t pendingSize_ = 0;
};

} // namespace torvena
