#include "runner/AppDelegate.h"

#include <QApplication>

int main(int argc, char** argv) {
    QGuiApplication::setApplicationName(QStringLiteral("zorvik"));
    // Host views (status-menu rows, HUDs) are widgets.
    QApplication app(argc, argv);
    zorvik::AppDelegate::prepareProcess();
    QGuiApplication::setQuitOnLastWindowClosed(false);

    zorvik::AppDelegate delegate;
    if (!delegate.launch())
        return 1;
    return QGuiApplication::exec();
}
