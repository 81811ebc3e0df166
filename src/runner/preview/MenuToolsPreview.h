#pragma once

#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace zorvik {

class BrightnessMenuItemView;
class HotkeyManager;
class InputLockController;
class InputLockMenuItemView;
class X11GlobalHotkeys;
class X11InputGrab;
class X11EventSource;
class X11KeyNames;
class ExternalDisplayBrightness;
class JsonFileKeyValueStore;
class LibddcutilDisplays;
class SystemMonitorMenuView;
class XRandrDisplayGamma;

// The host test window of the status-menu tools: their rows on the menu's dark background, as
// if the menu had just opened, over the machine's real services (user defaults in a temporary
// folder).
class MenuToolsPreview : public QWidget {
    Q_OBJECT
public:
    MenuToolsPreview();
    ~MenuToolsPreview() override;

    // As if the user had moved the brightness slider to the value.
    void setBrightness(double value);
    // "mic-muted", "mic-on"; any other kind shows nothing.
    void showHud(const QString& kind);
    // "keyboard" or "trackpad", as the lock row's switch or the hot key would.
    void lock(const QString& target);

private:
    QTemporaryDir defaultsDir_;
    std::unique_ptr<JsonFileKeyValueStore> userDefaults_;
    std::unique_ptr<XRandrDisplayGamma> gamma_;
    std::unique_ptr<LibddcutilDisplays> ddc_;
    std::unique_ptr<ExternalDisplayBrightness> brightness_;
    // Hot keys are read for the unlock combinations, never registered here.
    std::unique_ptr<X11EventSource> x11Events_;
    std::unique_ptr<X11KeyNames> keyNames_;
    std::unique_ptr<X11GlobalHotkeys> globalHotkeys_;
    std::unique_ptr<HotkeyManager> hotkeys_;
    std::unique_ptr<X11InputGrab> inputGrab_;
    std::unique_ptr<InputLockController> inputLock_;
    SystemMonitorMenuView* monitor_;
    BrightnessMenuItemView* brightnessRow_;
    InputLockMenuItemView* keyboardLockRow_;
    std::unique_ptr<QWidget> hud_;
};

} // namespace zorvik
