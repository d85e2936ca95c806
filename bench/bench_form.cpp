#include "bench_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <stdexcept>

#include "editing/club_choice.h"
#include "qt/list_box.h"

namespace torvena::bench {

BenchForm::BenchForm(const std::string& folder)
    : folder_(folder), mapi_(std::make_unique<LoadedMapiLibrary>([] { return std::optional<MapiEntryPoints>(); }))
{
}

BenchForm::~BenchForm() = default;

TfrmTorvena& BenchForm::create()
{
    form_ = std::make_unique<TfrmTorvena>(
        Services{systemFileApi(), dialogs, shell, *mapi_, registry_, folder_, "Torvena"});
    return *form_;
}

void BenchForm::activate()
{
    TfrmTorvena& f = *form_;
    f.show();
    f.activateWindow();
    // The offscreen platform activates a shown window through the event queue; a bound keeps a
    // platform that never does from hanging the run.
    QElapsedTimer waited;
    waited.start();
    while (!f.activated()) {
        QApplication::processEvents(QEventLoop::AllEvents);
        if (waited.elapsed() > 10'000)
            throw std::runtime_error("the window was never activated");
    }
    settle();
}

void BenchForm::settle()
{
    // Posted events (the repaint) and zero timers (the views' delayed layout) each take one
    // round; a few rounds leave nothing behind.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(QEventLoop::AllEvents);
}

int BenchForm::clubLine(const std::string& clubCode) const
{
    const std::string code = clubCodeOfLine(std::string(41, ' ') + clubCode);
    for (int i = 0; i < form_->lbxOddiely->lineCount(); ++i)
        if (clubCodeOfLine(form_->lbxOddiely->line(i)) == code)
            return i;
    return -1;
}

void BenchForm::chooseClub(int line)
{
    form_->lbxOddiely->setItemIndex(line);
    QTest::keyClick(form_->lbxOddiely, Qt::Key_Return);
}

} // namespace torvena::bench
