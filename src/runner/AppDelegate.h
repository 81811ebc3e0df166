#pragma once

#include <QObject>

#include <memory>

class QQuickWindow;

namespace zorvik {

class EngineHost;
class HostServices;

// Starts the application: the main window with its engine, and the two panels, each with its
// own engine, created hidden.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // Process-wide set-up before the first window: the controls style and the scene graph.
    static void prepareProcess();

    // Returns false when an engine could not be started.
    bool launch();

    QQuickWindow* mainWindow() const { return mainWindow_.get(); }
    EngineHost* mainEngine() const { return mainEngine_.get(); }
    EngineHost* clipboardEngine() const { return clipboardEngine_.get(); }
    EngineHost* translateEngine() const { return translateEngine_.get(); }

signals:
    void mainWindowShown();

private:
    std::unique_ptr<QQuickWindow> makeWindow(const QString& title, bool panel) const;

    std::unique_ptr<HostServices> services_;
    std::unique_ptr<QQuickWindow> mainWindow_;
    std::unique_ptr<QQuickWindow> clipboardPanel_;
    std::unique_ptr<QQuickWindow> translatePanel_;
    std::unique_ptr<EngineHost> mainEngine_;
    std::unique_ptr<EngineHost> clipboardEngine_;
    std::unique_ptr<EngineHost> translateEngine_;
};

} // namespace zorvik
