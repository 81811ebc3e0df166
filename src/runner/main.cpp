#include "runner/AppDelegate.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication::setApplicationName(QStringLiteral("zorvik"));
    QApplication app(argc, argv);
    zorvik::AppDelegate::prepareProcess();
    QApplication::setQuitOnLastWindowClosed(false);

    zorvik::AppDelegate delegate;
    if (!delegate.launch())
        return 1;
    return QApplication::exec();
}
