#pragma once
// A temporary folder for one test, removed with everything in it when the test ends, and reading
// a whole file back as bytes.
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <string>

namespace torvena::tools_test {

class TempFolder {
public:
    std::string path() const { return dir_.path().toStdString(); }
    std::string file(const std::string& name) const { return path() + "/" + name; }

private:
    QTemporaryDir dir_;
};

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
