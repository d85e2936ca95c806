#pragma once
// Builds the real main form over a temporary race folder, with recording dialogs and shell.
#include <QAbstractButton>
#include <QRect>
#include <QString>
#include <ostream>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "qt/main_form.h"
#include "qt/list_box.h"
#include "qt/string_grid.h"
#include "race_writer.h"
#include "mail/recording_mapi.h"
#include "support/memory_registry.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

// Readable failure messages for Qt values.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace torvena::test {

struct RecordedDialog {
    QString kind; // "error box" or "message"
    QString title;
    QString text;
};

class RecordingDialogs final : public Dialogs {
public:
    std::vector<RecordedDialog> shown;
    void showError(const std::string& title, const std::string& text) override
    {
        shown.push_back({"error box", QString::fromStdString(title), QString::fromStdString(text)});
    }
    void showErrorMessage(const std::string& caption, const std::string& text) override
    {
        shown.push_back({"message", QString::fromStdString(caption), QString::fromStdString(text)});
    }
    void showInformation(const std::string& title, const std::string& text) override
    {
        shown.push_back({"information", QString::fromStdString(title), QString::fromStdString(text)});
    }
    // The answer every question gets.
    bool answer = false;
    bool askWhetherTo(const std::string& title, const std::string& text) override
    {
        shown.push_back({"question", QString::fromStdString(title), QString::fromStdString(text)});
        return answer;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& d : shown)
            t << d.text;
        return t;
    }
};

class RecordingShell final : public Shell {
public:
    std::vector<std::string> opened;
    void open(const std::string& target) override { opened.push_back(target); }
};


// Windows-1250 bytes of a UTF-8 text.
std::string cp(const char* utf8);

// A small race: two disciplines, three clubs, a few athletes.
RaceDescription smallRace();

// Record n of an entries file's bytes (76 bytes; shorter when the file ends inside it).
std::string recordOf(const std::string& fileBytes, int n);
// An entry record as the program writes it: the texts padded to their full widths, every byte
// the program does not set given as `filler`.
std::string entryRecord(std::int32_t number, const std::string& name, const std::string& born,
                        const std::string& club, const std::string& disc, std::uint8_t active, char filler = 0);
// `base` with the fields an append or a discipline change sets written over it: the number, the
// length bytes and text bytes of name, born text, club and discipline, and the active flag. Every
// other byte stays as in `base`, as it does in the program's one entries buffer.
std::string overlayEntry(std::string base, std::int32_t number, const std::string& name, const std::string& born,
                         const std::string& club, const std::string& disc, std::uint8_t active);
// A header record with the three race texts.
std::string headerRecord(const std::string& name, const std::string& extra, const std::string& from);

// The four cells of a grid row, and the record numbers the row list holds (-1 for a null item).
std::vector<std::string> gridRow(TfrmTorvena& f, int row);
std::vector<int> rowRecNos(TfrmTorvena& f);

// Real input: a double click on line `index` of a list, a key pressed in a widget.
void doubleClickLine(TListBox* list, int index);
void clickCell(TStringGrid* grid, int col, int row);
// Whether the grid's cell editor is open with the keyboard in it.
bool editorOpen(TStringGrid* grid);
void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Alt with a button's access key, sent to the window; returns once the button has been clicked
// (a button pressed by its access key releases itself a moment later).
void pressAccessKey(QAbstractButton* button, Qt::Key key);

class FormFixture {
public:
    explicit FormFixture(FileApi& files = systemFileApi()) : files_(files) {}
    ~FormFixture();

    TempFolder folder;
    RecordingDialogs dialogs;
    RecordingShell shell;
    RecordingMapi mapi;
    // Another Simple MAPI table for the form instead of the recorder, when set before create().
    MapiLibrary* mapiLibrary = nullptr;
    MemoryRegistry registry;

    // The race folder: the temporary folder itself, unless a test names a folder inside it (made
    // by writeRace()) with any bytes in its name.
    void useRaceFolder(const std::string& nameInside) { raceFolder_ = folder.file(nameInside); }
    std::string raceFolder() const { return raceFolder_.empty() ? folder.path() : raceFolder_; }
    std::string raceFile(const std::string& name) const { return raceFolder() + "/" + name; }

    void writeRace(const RaceDescription& race);
    // Creates the form (running its creation handler) without showing it.
    TfrmTorvena& create();
    // Creates the form if needed, shows it and waits for its first activation.
    TfrmTorvena& activate();
    TfrmTorvena& form() { return *form_; }
    // Activates the form and chooses the club of club-list line `line` by pressing Enter on it.
    TfrmTorvena& chooseClub(int line);
    std::string entriesBytes() const { return readFile(raceFile("odd_torvena.dat")); }
    void writeEntries(const std::string& bytes) { writeFile(raceFile("odd_torvena.dat"), bytes); }
    // Destroys the form, as at program end.
    void destroy();

private:
    FileApi& files_;
    std::string raceFolder_;
    std::unique_ptr<TfrmTorvena> form_;
};

} // namespace torvena::test
