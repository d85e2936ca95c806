#pragma once
#include <string>

namespace torvena {

// Asks the desktop to open a file or a link with the program associated with it. The result is
// not examined: the desktop reports its own problems.
class Shell {
public:
    virtual ~Shell() = default;
    // `target` is a path or a link, as Windows-1250 bytes.
    virtual void open(const std::string& target) = 0;
};

// Starts xdg-open with the target as its single argument, never through a command line.
class XdgShell final : public Shell {
public:
    void open(const std::string& target) override;
};

} // namespace torvena
