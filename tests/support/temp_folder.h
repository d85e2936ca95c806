#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when the object goes away,
// also when a test took the write bits away from files or folders inside it.
#include <string>
#include <string_view>

namespace torvena::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The full name of `name` inside the folder.
    std::string file(std::string_view name) const;

private:
    std::string path_;
};

} // namespace torvena::test
