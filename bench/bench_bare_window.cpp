// The yardstick of the program's start: a bare Qt window with the same widgets at the same places
// (three list boxes, the grid, five buttons with hints, two labels, the radio group, the panel,
// the separator and the two hidden look-up lists), which reads no file and measures no font. At
// its first activation it writes the entries file's 76-byte header record, as the program does,
// so that the benchmark sees both starts end at the same event.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

class BareWindow final : public QWidget {
public:
    BareWindow()
    {
        setWindowTitle(QStringLiteral("   Torvena  1.5"));
        resize(726, 470);
        auto* panel = new QFrame(this);
        panel->setGeometry(267, 24, 456, 441);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        auto* grid = new QTableWidget(5, 4, panel);
        grid->setGeometry(6, 1, 444, 372);
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        const char* captions[] = {"&Zruš riadok", "&Usporiadaj", "&Vypíš", "&E-Mail", "&Návrat"};
        const int lefts[] = {6, 73, 140, 321, 388};
        for (int i = 0; i < 5; ++i) {
            auto* b = new QPushButton(QString::fromUtf8(captions[i]), panel);
            b->setGeometry(lefts[i], 396, 60, 25);
            b->setToolTip(QString::fromUtf8(captions[i]));
        }
        auto* mail = new QGroupBox(QStringLiteral("E-Mail cez"), panel);
        mail->setGeometry(205, 381, 109, 49);
        auto* layout = new QVBoxLayout(mail);
        layout->addWidget(new QRadioButton(QStringLiteral("Outlook"), mail));
        auto* express = new QRadioButton(QStringLiteral("Outlook Express"), mail);
        express->setChecked(true);
        layout->addWidget(express);
        const QRect lists[] = {{0, 25, 263, 220}, {0, 252, 263, 73}, {0, 337, 263, 48}};
        for (const QRect& r : lists) {
            auto* list = new QListWidget(this);
            list->setGeometry(r);
            list->addItem(QStringLiteral("line"));
        }
        (new QLabel(QStringLiteral("názov pretekov"), this))->setGeometry(3, 5, 406, 13);
        (new QLabel(QStringLiteral("oddiel"), this))->setGeometry(432, 5, 265, 13);
        auto* bevel = new QFrame(this);
        bevel->setGeometry(0, 248, 263, 1);
        bevel->setFrameShape(QFrame::HLine);
        for (int i = 0; i < 2; ++i)
            (new QWidget(this))->hide();
    }

protected:
    bool event(QEvent* e) override
    {
        const bool handled = QWidget::event(e);
        if (e->type() == QEvent::Show) {
            raise();
            activateWindow();
        }
        if (e->type() == QEvent::WindowActivate && !activated_) {
            activated_ = true;
            QFile entries(QStringLiteral("odd_torvena.dat"));
            if (entries.open(QIODevice::WriteOnly))
                entries.write(QByteArray(76, '\0'));
        }
        return handled;
    }

private:
    bool activated_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return app.exec();
}
