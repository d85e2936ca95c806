#pragma once
#include <string>

#include "qt/helper_process.h"
#include "platform/shell.h"

namespace torvena {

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
