#pragma once

#include "runner/status/StatusCommand.h"
#include "runner/status/StatusMenuPopup.h"
#include "runner/tools/InputLockTarget.h"

#include <QObject>

#include <functional>
#include <memory>

namespace zorvik {

class MainWindowPresenter;
class MethodChannel;
class StatusMenuModel;
class StatusTrayItem;

// The status menu's behaviour: what opening and closing do to the tools, the usage rows growing
// in place, and the commands of its lines.
class StatusMenu : public QObject {
    Q_OBJECT
public:
    struct Commands {
        std::function<MethodChannel*()> notesChannel;
        std::function<void()> toggleMicMute;
        std::function<void()> checkForUpdates;
        std::function<void()> quit;
        std::function<void(InputLockTarget)> toggleLock;
    };

    StatusMenu(StatusMenuModel& model, StatusMenuPopup::Views views, MainWindowPresenter& presenter,
               Commands commands, QObject* parent = nullptr);
    ~StatusMenu() override;

    // Opens the popup next to the anchor, after the menu's titles and tools are brought up to
    // date.
    void open(const QRect& anchor);
    void close();
    bool isOpen() const;
    void perform(StatusCommand command);
    // The keyboard-lock row's switch: the menu closes first, the lock follows.
    void handleInputLockToggle(InputLockTarget target);

    StatusMenuPopup& popup() const { return *popup_; }

private:
    void menuNeedsUpdate();
    void menuWillOpen();
    void menuDidClose();
    // "Export All Notes", "Import Notes", "Settings…": the main window first, then the App.
    void sendToNotes(const char* method);

    StatusMenuModel& model_;
    StatusMenuPopup::Views views_;
    MainWindowPresenter& presenter_;
    Commands commands_;
    std::unique_ptr<StatusMenuPopup> popup_;
};

} // namespace zorvik
