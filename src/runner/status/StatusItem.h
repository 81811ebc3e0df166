#pragma once

#include "runner/status/StatusMenu.h"

#include <QObject>

#include <memory>

namespace zorvik {

class AgentUsageMenuView;
class BrightnessMenuItemView;
class HotkeyManager;
class InputLockController;
class InputLockMenuItemView;
class KeyValueStore;
class MainWindowPresenter;
class MicrophoneMuteController;
class StatusMenuModel;
class StatusTrayItem;
class SystemMonitorMenuView;

// The tray item with its status menu, wired to the menu-bar tools: the lock and microphone lines
// and the tray icon follow their controllers, a click on the icon opens the menu.
class StatusItem : public QObject {
    Q_OBJECT
public:
    struct Tools {
        const HotkeyManager* hotkeys = nullptr;
        const KeyValueStore* preferences = nullptr; // the App's, for the settings hint
        SystemMonitorMenuView* monitor = nullptr;
        AgentUsageMenuView* usage = nullptr;
        BrightnessMenuItemView* brightness = nullptr;
        InputLockMenuItemView* keyboardLock = nullptr;
        InputLockController* inputLock = nullptr;
        MicrophoneMuteController* microphone = nullptr;
    };

    StatusItem(Tools tools, MainWindowPresenter& presenter, StatusMenu::Commands commands,
               QObject* parent = nullptr);
    ~StatusItem() override;

    void show();
    // Next to the tray icon when the tray tells where it is, else at the pointer.
    void openMenu();
    void refreshInputLockItems();
    void refreshMicMuteItem();
    void updateMicIndicator();

    StatusMenuModel& model() const { return *model_; }
    StatusMenu& menu() const { return *menu_; }
    StatusTrayItem& tray() const { return *tray_; }

private:
    Tools tools_;
    MainWindowPresenter& presenter_;
    std::unique_ptr<StatusMenuModel> model_;
    std::unique_ptr<StatusTrayItem> tray_;
    std::unique_ptr<StatusMenu> menu_;
};

} // namespace zorvik
