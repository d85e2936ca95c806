#pragma once
// The real main form over a race folder, with doubles for the services that would open a window of
// their own or reach the desktop: message boxes are counted instead of shown, the shell records
// what it was asked to open, Simple MAPI has no provider, the registry is empty.
#include <memory>
#include <string>
#include <vector>

#include "qt/main_form.h"
#include "support/memory_registry.h"

namespace torvena::bench {

class CountingDialogs final : public Dialogs {
public:
    int shown = 0;
    QString lastText;
    void showError(const std::string&, const std::string& text) override { note(QString::fromStdString(text)); }
    void showErrorMessage(const std::string&, const std::string& text) override { note(QString::fromStdString(text)); }
    void showInformation(const std::string&, const std::string& text) override { note(QString::fromStdString(text)); }
    bool askWhetherTo(const std::string&, const std::string& text) override
    {
        note(QString::fromStdString(text));
        return false;
    }

private:
    void note(const QString& text)
    {
        ++shown;
        lastText = text;
    }
};

class RecordingShell final : public Shell {
public:
    std::vector<std::string> opened;
    void open(const std::string& target) override { opened.push_back(target); }
};

class BenchForm {
public:
    explicit BenchForm(const std::string& folder);
    ~BenchForm();

    // Creates the form: its creation handler runs.
    TfrmTorvena& create();
    // Shows the form and runs the event loop until its first activation has been handled.
    void activate();
    // Runs the event loop until nothing is pending: the layout and the repaint that an action
    // scheduled are done.
    static void settle();

    TfrmTorvena& form() { return *form_; }
    CountingDialogs dialogs;
    RecordingShell shell;

    // The line of the club list that holds `clubCode`; -1 when there is none.
    int clubLine(const std::string& clubCode) const;
    // Enter on the club list's line `line`: the club is chosen, the grid filled and sorted.
    void chooseClub(int line);

private:
    std::string folder_;
    std::unique_ptr<MapiLibrary> mapi_;
    MemoryRegistry registry_;
    std::unique_ptr<TfrmTorvena> form_;
};

} // namespace torvena::bench
