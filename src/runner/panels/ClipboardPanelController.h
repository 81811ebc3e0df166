#pragma once

#include "channel/MethodChannel.h"
#include "platform/PlatformServices.h"
#include "runner/channel/HostMethodHandler.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

namespace zorvik {

class CardBackdrop;
class ClipboardMonitor;
class CompositingWatcher;
class EngineHost;
class FileManager;
class FrontmostApplication;
class PanelMask;
class PasteBack;
class PasteTarget;
class QuickLookCoordinator;
class WindowActivation;
class WindowDrag;

// The floating clipboard-history panel, host side: a frameless tool window kept above the
// others that shows the clipboard engine, the engine with its channel and the handler of its
// clipboard methods, the backdrop behind the cards, the window drag, and writing an entry back
// and pasting it.
class ClipboardPanelController : public QObject {
    Q_OBJECT
public:
    static constexpr QSize kPanelSize{560, 720};

    struct Services {
        PlatformServices platform;
        const FrontmostApplication& frontmost;
        WindowActivation& activation;
        FileManager& fileManager;
        QuickLookCoordinator& quickLook;
        PasteBack& pasteBack;
        PasteTarget& pasteTarget;                      // set as the panel shows, read as it hides
        ClipboardMonitor& monitor;                     // takes the engine's channel
        QList<HostMethodHandler> leadingHandlers = {}; // asked before the panel's own methods
        CompositingWatcher* compositing = nullptr;     // none: the window is shaped to its cards
    };

    // Builds the panel window, hidden.
    explicit ClipboardPanelController(Services services, QObject* parent = nullptr);
    ~ClipboardPanelController() override;

    // Starts the engine in the panel and gives its channel to the pasteboard monitor, which it
    // starts. Runs once; false when the engine did not start.
    bool initialize();
    // The panel's view waits for the first show, which many users never ask for: after
    // holdView(), initialize() starts the engine without building its view, which the panel's
    // first show builds.
    void holdView();

    // Remembers the application the user is in, then shows the panel centred on the screen under
    // the mouse. The App hears "clipboardPanelShown" once the panel is active. Shown again while
    // open, it keeps the application the user came from.
    void showPanel();
    void hidePanel();

    QQuickWindow* panel() const { return panel_.get(); }
    EngineHost* engineHost() const { return engine_.get(); }
    CardBackdrop* backdrop() const;
    bool quickLookActive() const { return quickLookActive_; }

    // The clipboard methods of the engine's channel; false for a method that is not one.
    bool handle(const MethodCall& call, const MethodChannel::Reply& answer);

private:
    void buildPanel();
    void buildView();
    void panelActiveChanged();
    void updateCards(const QVariant& arguments);
    void setPasteboard(const QVariant& arguments, const MethodChannel::Reply& answer);
    void quickLook(const QVariant& argument, const MethodChannel::Reply& answer);
    void openUrl(const QVariant& argument, const MethodChannel::Reply& answer);
    void restoreAfterQuickLook();
    void rememberFrontmost();

    Services services_;
    std::unique_ptr<QQuickWindow> panel_;
    std::unique_ptr<EngineHost> engine_;
    bool viewHeld_ = false;
    QPointer<CardBackdrop> backdrop_;
    std::unique_ptr<PanelMask> mask_;
    std::unique_ptr<WindowDrag> drag_;
    bool quickLookActive_ = false;
    bool announceOnActive_ = false;
};

} // namespace zorvik
