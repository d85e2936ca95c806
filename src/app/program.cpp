// The program entry: the application object, the one window in the working folder, the event
// loop; the window is destroyed after the loop ends.
#include <QApplication>
#include <QScreen>

#include "app/main_form.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("torvena"));
    torvena::QtDialogs dialogs;
    torvena::XdgShell shell;
    torvena::Services services{torvena::posixFileApi(),
                               dialogs,
                               shell,
                               torvena::processMapiLibrary(),
                               torvena::processRegistry(),
                               std::string(),
                               torvena::applicationTitle(QCoreApplication::applicationFilePath())};
    int result = 0;
    {
        torvena::TfrmTorvena frmTorvena(services);
        if (const QScreen* screen = frmTorvena.screen()) {
            const QRect desk = screen->availableGeometry();
            frmTorvena.move(desk.center() - QPoint(frmTorvena.width() / 2, frmTorvena.height() / 2));
        }
        frmTorvena.show();
        result = app.exec();
    }
    return result;
}
