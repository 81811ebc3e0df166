// A window that shows the status-menu tools as the menu will: the rows stacked on the menu's
// background, and optionally a HUD. For screenshots and for tests that need a process of their
// own (the gamma restore at SIGTERM), until the status menu exists.
//
//   zorvik-menu-preview [--brightness V]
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
    parser.addHelpOption();
    parser.process(app);

    zorvik::UnixSignalQuit quitOnSignals;
    zorvik::MenuToolsPreview preview;
    preview.show();
    if (parser.isSet(brightness))
        preview.setBrightness(parser.value(brightness).toDouble());
    return QApplication::exec();
}
