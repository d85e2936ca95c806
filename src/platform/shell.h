#pragma once
#include <string>

namespace torvena {

// Asks the desktop to open a file or a link with the program associated with it.
class Shell {
public:
    virtual ~Shell() = default;
    // `target` is a path, in the file system's own bytes, or a link.
    virtual void open(const std::string& target) = 0;
};

} // namespace torvena
