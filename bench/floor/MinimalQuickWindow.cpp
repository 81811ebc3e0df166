// The floor of the start-up benchmark: the least a Qt Quick window with a focused text area
// costs, set up as the app sets up its windows (Material controls, software scene graph) and as
// large as the notes window on the benchmark's screen. It logs the two moments the app logs, in the
// same words: the application object made and the window's first frame.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>

namespace {

const char kView[] = R"(
import QtQuick
import QtQuick.Controls.Material

Window {
    width: 1400
    height: 900
    visible: true
    color: "#1c1b1f"
    Material.theme: Material.Dark

    TextArea {
        anchors.centerIn: parent
        width: parent.width / 2
        focus: true
        placeholderText: "Type a message"
    }
}
)";

} // namespace

int main(int argc, char** argv) {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    std::fputs("[Startup] aplicación creada\n", stderr);

    QQmlApplicationEngine engine;
    engine.loadData(kView);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] { std::fputs("[Startup] primer fotograma\n", stderr); }, Qt::SingleShotConnection);
    return QGuiApplication::exec();
}
