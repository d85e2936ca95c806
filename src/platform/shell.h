#pragma once
#include <string>

#include "platform/helper_process.h"

namespace torvena {

// Asks the desktop to open a file or a link with the program associated with it.
class Shell {
public:
    virtual ~Shell() = default;
    // `target` is a path, in the file system's own bytes, or a link.
    virtual void open(const std::string& target) = 0;
};

// Starts xdg-open with the target as its single argument, never through a command line, and
// tells the user when the desktop has no program for it or the program could not be started.
class XdgShell final : public Shell {
public:
    explicit XdgShell(HandOffReports reports = {}, std::string program = "xdg-open",
                      std::chrono::milliseconds grace = HelperGrace)
        : reports_(std::move(reports)), program_(std::move(program)), grace_(grace)
    {
    }
    void open(const std::string& target) override;

private:
    HandOffReports reports_;
    std::string program_;
    std::chrono::milliseconds grace_;
};

} // namespace torvena
