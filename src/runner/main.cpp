#include "platform/linux/UnixSignalQuit.h"
#include "runner/AppDelegate.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication::setApplicationName(QStringLiteral("zorvik"));
    QApplication app(argc, argv);
    zorvik::AppDelegate::prepareProcess();
    QApplication::setQuitOnLastWindowClosed(false);

    // SIGTERM and SIGINT quit normally, so the displays get their gamma ramps back.
    zorvik::UnixSignalQuit quitOnSignals;
    zorvik::AppDelegate delegate;
    if (!delegate.launch())
        return 1;
    return QApplication::exec();
}
