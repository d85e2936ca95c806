#pragma once
// The program's one window on Qt: it creates the sixteen controls, lays them out, and routes
// their events to the form's logic (form/form_logic.h), which owns the handlers and the
// program-wide state.
#include <QWidget>
#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "form/form_logic.h"
#include "ui/form_layout.h"
#include "qt/widget_control.h"

class QPushButton;
class QFrame;

namespace torvena {

class TLabel;
class TListBox;
class TStringGrid;
class TValueList;
class TRadioGroup;

// The application title: the program file's name without its folder and without everything from
// its first full stop on, every letter after the first in lower case.
QString applicationTitle(const QString& programPath);

class TfrmTorvena : public QWidget, private FormWindow {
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

    // The form's logic, with the program-wide state.
    FormLogic& logic() { return *logic_; }
    bool activated() const { return logic_->activated(); }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void endProgram() override;
    mapi::ULONG_PTR nativeHandle() const override;
    void waitRepainting(std::chrono::milliseconds most) override;

    void createControls();
    // Chooses the form font's size at which every caption fits its control, and gives it to them.
    void fitTheFormFont();
    void applyTheFormFont();
    // Measures a size that was taken as kept, once, and puts it right where it no longer holds.
    void confirmTheFormFont();
    bool eventFilter(QObject* watched, QEvent* e) override;
    static QWidget* createControl(const layout::ControlLayout& c, QWidget* parent);
    void connectEvents();
    // Places the window, its frame included, in the middle of the desktop's free area.
    void centreOnDesktop();
    QPoint centredPosition() const;
    QMargins frameMargins() const;
    bool isCentred() const;
    // While the window waits for its frame: centres the framed window once the frame is known.
    void centreOnceFramed();

    // The controls that are no control class of ours, by their toolkit-free face.
    WidgetControl<IControl> pnlTorvenaControl_;
    WidgetControl<IControl> BevelControl_;
    std::array<WidgetControl<IControl>, 5> buttons_; // btnZrus, btnTried, btnVypis, btnNavrat, btnMail
    std::unique_ptr<FormLogic> logic_;
    bool formFontToConfirm_ = false;
    bool confirmPosted_ = false;
    bool shown_ = false;
    bool placing_ = false; // shown, not yet framed and centred
    // A window manager that keeps the window elsewhere is asked this many times, then left alone.
    static constexpr int MaxCentrings = 10;
    int centrings_ = 0;
};

} // namespace torvena
