#include "runner/AppDelegate.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication::setApplicationName(QStringLiteral("zorvik"));
    QGuiApplication app(argc, argv);
    zorvik::AppDelegate::prepareProcess();
    QGuiApplication::setQuitOnLastWindowClosed(false);

    zorvik::AppDelegate delegate;
    if (!delegate.launch())
        return 1;
    return QGuiApplication::exec();
}
