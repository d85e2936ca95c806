#pragma once
// The tests' one temporary folder, and reading a whole file back as bytes.
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace torvena::tools_test {

using test::TempFolder;

// The file's bytes; empty when it cannot be read.
inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace torvena::tools_test
