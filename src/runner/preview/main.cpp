// A window that shows the status-menu tools as the menu will: the rows stacked on the menu's
// background, and optionally a HUD. For screenshots and for tests that need a process of their
// own (the gamma restore at SIGTERM), until the status menu exists.
//
//   zorvik-menu-preview [--brightness V] [--hud mic-muted|mic-on] [--lock keyboard|trackpad]
#include "runner/preview/MenuToolsPreview.h"

#include "platform/linux/UnixSignalQuit.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption brightness(QStringLiteral("brightness"),
                                        QStringLiteral("Sets the slider to V at start."),
                                        QStringLiteral("V"));
    parser.addOption(brightness);
    const QCommandLineOption hud(QStringLiteral("hud"), QStringLiteral("Shows a HUD as well."),
                                 QStringLiteral("kind"));
    parser.addOption(hud);
    const QCommandLineOption lock(QStringLiteral("lock"), QStringLiteral("Starts an input lock."),
                                  QStringLiteral("target"));
    parser.addOption(lock);
    parser.addHelpOption();
    parser.process(app);

    zorvik::UnixSignalQuit quitOnSignals;
    zorvik::MenuToolsPreview preview;
    preview.show();
    if (parser.isSet(brightness))
        preview.setBrightness(parser.value(brightness).toDouble());
    if (parser.isSet(hud))
        preview.showHud(parser.value(hud));
    if (parser.isSet(lock))
        preview.lock(parser.value(lock));
    return QApplication::exec();
}
