#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/services.h"
#include "data/entries_file.h"
#include "data/organiser_files.h"
#include "editing/entry_grid.h"
#include "sort/key_list.h"

class QPushButton;
class QFrame;

namespace torvena {

class TLabel;
class TListBox;
class TStringGrid;
class TValueList;
class TRadioGroup;

// The program's one window. Its handlers are thin: each runs inside one guard that reports any
// failure in the standard error box, and hands the work to the editing and output layers.
class TfrmTorvena : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTorvena(Services services, QWidget* parent = nullptr);
    ~TfrmTorvena() override;

    // The controls, in the window's own order.
    QFrame* pnlTorvena;
    TStringGrid* strGrTorvena;
    QPushButton* btnZrus;
    QPushButton* btnTried;
    QPushButton* btnVypis;
    QPushButton* btnNavrat;
    TListBox* lbxSupiska;
    TListBox* lbxDisc;
    TListBox* lbxOddiely;
    TLabel* lbPreteky;
    TLabel* lbOddiel;
    TValueList* VListDisc;
    QFrame* Bevel1;
    TValueList* VListOdd;
    QPushButton* btnMail;
    TRadioGroup* rgMail;

    // Program-wide state, alive as long as the window.
    OrganiserFiles files;
    EntriesFile entries;
    std::unique_ptr<RowRecList> RowList; // null until the first activation creates it
    std::string CurrentClubCode;

    void FormCreate();
    void FormDestroy();
    void lbxOddielyKeyDown(int key);
    void lbxOddielyDblClick();
    void FormActivate();
    void lbxSupiskaDblClick();
    void lbxSupiskaKeyDown(int key);
    void lbxDiscDblClick();
    void lbxDiscKeyDown(int key);
    void btnNavratClick();
    void btnTriedClick();
    void btnZrusClick();
    void Ponuka_oddielov();

    static void RSort_bef(std::string& s);
    static void RSort_aft(std::string& s);
    void PonukaSupisky();
    void Napln_grid();
    void btnVypisClick();
    void btnMailClick();

    // The entries file's full name, built from the working folder, in the file system's own bytes.
    std::string entriesFilePath() const;

    // The hint shown when a discipline is chosen while the grid has no athlete's row.
    static QString noRowHint();

    bool activated() const { return activated_; }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void createControls();
    // Places the window, its frame included, in the middle of the desktop's free area.
    void centreOnDesktop();
    void connectEvents();
    void nameForAssistiveTools();
    EntryGrid grid();
    // Runs one handler; a failure ends it and shows the standard error box.
    void guarded(const std::function<void()>& handler);

    Services services_;
    bool shown_ = false;
    bool centredWithFrame_ = false;
    bool activated_ = false;
    bool destroyed_ = false;
};

} // namespace torvena
