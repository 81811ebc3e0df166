#include "ground/logging/LogCategories.h"
#include "platform/linux/UnixSignalQuit.h"
#include "runner/AppDelegate.h"
#include "runner/instance/SingleInstance.h"
#include "runner/launch/FontconfigPreload.h"

#include <QApplication>

#include <cstdio>

#include <sys/prctl.h>

int main(int argc, char** argv) {
    // A core file would hold the clipboard history and tokens: none is written, and other
    // processes of the user cannot attach to read the memory either.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // First of all: its load overlaps the application object and the launch steps.
    const zorvik::FontconfigPreload fonts;
    QApplication::setApplicationName(QStringLiteral("zorvik"));
    QApplication app(argc, argv);
    qCInfo(zorvik::lcStartup).noquote() << "[Startup] aplicación creada";
    zorvik::SingleInstance instance;
    switch (instance.claim()) {
    case zorvik::SingleInstance::Role::HandedOver:
        std::puts("Zorvik ya está en marcha: se muestra su ventana principal.");
        return 0;
    case zorvik::SingleInstance::Role::Unanswered:
        std::fputs("Zorvik ya está en marcha, pero no responde.\n", stderr);
        return 1;
    case zorvik::SingleInstance::Role::Primary:
        break;
    }
    zorvik::AppDelegate::prepareProcess();
    QApplication::setQuitOnLastWindowClosed(false);

    // SIGTERM and SIGINT quit normally, so the displays get their gamma ramps back.
    zorvik::UnixSignalQuit quitOnSignals;
    zorvik::AppDelegate delegate;
    QObject::connect(&instance, &zorvik::SingleInstance::activationRequested, &delegate,
                     &zorvik::AppDelegate::presentMainWindow);
    if (!delegate.launch())
        return 1;
    return QApplication::exec();
}
