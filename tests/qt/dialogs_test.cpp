// The desktop's message boxes opened for real, on Qt's offscreen platform with two screens side
// by side (two_screens.json). A timer looks at the open box and closes it, so nothing blocks.
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>
#include <QTextOption>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "qt/qt_dialogs.h"

namespace torvena {
namespace {

struct SeenBox {
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QRect frame;
};

// Runs `open`, which shows a modal box, and tells what the box looked like while it was open.
SeenBox whileOpen(const std::function<void()>& open)
{
    SeenBox seen;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen = {true, box->windowTitle(), box->text(), box->icon(), int(box->buttons().size()), box->frameGeometry()};
        box->accept();
    });
    look.start();
    open();
    return seen;
}

// The listing's failure message stands in the middle of the screen that holds the main window,
// not in the middle of the window.
TEST(QtDialogs, TheErrorMessageIsCentredOnTheScreenOfTheMainWindow)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "the test runs with two offscreen screens";
    for (QScreen* screen : screens) {
        SCOPED_TRACE(screen->name().toStdString());
        QWidget window;
        window.setWindowTitle("main window");
        // A small window near the screen's top left corner, far from its middle.
        window.setGeometry(QRect(screen->geometry().topLeft() + QPoint(40, 40), QSize(320, 200)));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(window.screen(), screen);

        QtDialogs dialogs;
        const SeenBox box = whileOpen([&] { dialogs.showErrorMessage("Error", "Nemôžem pokračovať"); });

        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.text, QStringLiteral("Nemôžem pokračovať"));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, 1);
        const QPoint offCentre = box.frame.center() - screen->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2) << "frame centre (" << box.frame.center().x() << ", "
                                                   << box.frame.center().y() << ")";
    }
}

// A box with a short text is still wide enough for its whole title in the window manager's title
// bar: the title in bold, and beside it the bar's icon and three buttons, each at least as wide as
// a line of the bold face is high.
TEST(QtDialogs, EveryBoxIsWideEnoughForItsTitle)
{
    struct Case {
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"Torvena", ""},
        {"Torvena", "x"},
        {"torvena", "File not found."},
        {"Prihl\u00e1\u0161ky oddielu na preteky Torvena", "I/O error 103."},
    };
    using Show = void (QtDialogs::*)(const std::string&, const std::string&);
    const std::pair<const char*, Show> kinds[] = {{"error", &QtDialogs::showError},
                                                  {"error message", &QtDialogs::showErrorMessage},
                                                  {"information", &QtDialogs::showInformation}};
    QtDialogs dialogs;
    for (const auto& [kind, show] : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.title + " / " + c.text);
            const SeenBox box = whileOpen([&] { (dialogs.*show)(c.title, c.text); });
            ASSERT_TRUE(box.seen);
            QFont bold = QApplication::font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            const int needed = metrics.horizontalAdvance(QString::fromUtf8(c.title)) + 4 * (metrics.height() + 4);
            EXPECT_GE(box.frame.width(), needed);
        }
    }
}

// Laid out as a message box lays out its text, word-wrapped into lines narrower than the path, a
// part kept whole stands on one line, and reads as it was.
TEST(QtDialogs, APartKeptWholeIsNeverBrokenAcrossLines)
{
    const QString paths[] = {
        QStringLiteral("/home/klub/odd_torvena.dat"),
        QStringLiteral("/home/klub/Preteky 2005/Jarné kolo v Žiline/odd_torvena.dat"),
        QStringLiteral("/media/usb-kľúč/preteky.2005-06/a - b/odd_torvena.dat"),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QString kept = wholeOnOneLine(path);
        QString read = kept;
        EXPECT_EQ(read.remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), u' '), path);
        const QString text = QStringLiteral("Ak v správe chýba, pripojte k nej súbor ") + kept + QStringLiteral(".");
        const qsizetype first = text.indexOf(kept), last = first + kept.size() - 1;
        for (const int width : {60, 120, 200}) {
            QTextLayout layout(text, QApplication::font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            int lineOfFirst = -1, lineOfLast = -1;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                if (first >= line.textStart() && first < line.textStart() + line.textLength())
                    lineOfFirst = line.lineNumber();
                if (last >= line.textStart() && last < line.textStart() + line.textLength())
                    lineOfLast = line.lineNumber();
            }
            layout.endLayout();
            EXPECT_GE(lineOfFirst, 0);
            EXPECT_EQ(lineOfFirst, lineOfLast) << "at " << width << " pixels";
        }
    }
}

} // namespace
} // namespace torvena
