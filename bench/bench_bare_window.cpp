// The yardstick of the program's start: a bare Qt window of the program's size with one list box
// of one line, which reads no file, measures no font and has nothing else to create. At its first
// activation it writes the entries file's 76-byte header record, as the program does, so that the
// benchmark sees both starts end at the same event.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QListWidget>

namespace {

class BareWindow final : public QWidget {
public:
    BareWindow()
    {
        setWindowTitle(QStringLiteral("   Torvena  1.5"));
        resize(726, 470);
        auto* list = new QListWidget(this);
        list->setGeometry(1, 25, 400, 410);
        list->addItem(QStringLiteral("line"));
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
