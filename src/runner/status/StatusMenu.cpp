#include "runner/status/StatusMenu.h"

#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"
#include "runner/menu/AgentUsageMenuView.h"
#include "runner/menu/BrightnessMenuItemView.h"
#include "runner/menu/InputLockMenuItemView.h"
#include "runner/menu/SystemMonitorMenuView.h"
#include "runner/status/MainWindowPresenter.h"
#include "runner/status/StatusMenuModel.h"
#include "runner/windows/PaintingLeftovers.h"

namespace zorvik {

StatusMenu::StatusMenu(StatusMenuModel& model, StatusMenuPopup::Views views,
                       MainWindowPresenter& presenter, Commands commands, QObject* parent)
    : QObject(parent), model_(model), views_(views), presenter_(presenter),
      commands_(std::move(commands)), popup_(std::make_unique<StatusMenuPopup>(views, model)) {
    connect(popup_.get(), &StatusMenuPopup::commandChosen, this, &StatusMenu::perform);
    connect(popup_.get(), &StatusMenuPopup::closed, this, &StatusMenu::menuDidClose);
    if (views_.usage) {
        // The rows grow or shrink in place: the popup follows their height while it is open.
        views_.usage->onToggleExpand = [this] {
            views_.usage->applyLayoutForState();
            popup_->followContent();
        };
        views_.usage->onCloseMenu = [this] { close(); };
    }
    if (views_.keyboardLock)
        views_.keyboardLock->onToggle = [this](InputLockTarget target) {
            handleInputLockToggle(target);
        };
}

StatusMenu::~StatusMenu() {
    if (views_.usage) {
        views_.usage->onToggleExpand = {};
        views_.usage->onCloseMenu = {};
    }
    if (views_.keyboardLock)
        views_.keyboardLock->onToggle = {};
}

void StatusMenu::open(const QRect& anchor) {
    if (popup_->isVisible())
        return;
    menuNeedsUpdate();
    menuWillOpen();
    popup_->openAt(anchor);
}

void StatusMenu::close() {
    popup_->close();
}

bool StatusMenu::isOpen() const {
    return popup_->isVisible();
}

void StatusMenu::menuNeedsUpdate() {
    model_.menuNeedsUpdate(presenter_.isVisible());
    if (views_.keyboardLock)
        views_.keyboardLock->applyState();
}

void StatusMenu::menuWillOpen() {
    if (views_.monitor)
        views_.monitor->startMonitoring();
    if (views_.brightness)
        views_.brightness->menuWillOpen();
    if (views_.usage) {
        views_.usage->applyLayoutForState();
        popup_->setUsageShown(!views_.usage->visibleAgents().isEmpty());
        views_.usage->refresh();
    }
}

void StatusMenu::menuDidClose() {
    if (views_.monitor)
        views_.monitor->stopMonitoring();
    // The menu's painting started threads and loaded fonts that Qt would let go only over the
    // next 40 s, waking the app (hidden, often) for it.
    PaintingLeftovers::release();
}

void StatusMenu::handleInputLockToggle(InputLockTarget target) {
    close();
    QMetaObject::invokeMethod(
        this,
        [this, target] {
            if (commands_.toggleLock)
                commands_.toggleLock(target);
        },
        Qt::QueuedConnection);
}

void StatusMenu::perform(StatusCommand command) {
    switch (command) {
    case StatusCommand::trackpadLock:
        return;
    case StatusCommand::muteMicrophone:
        if (commands_.toggleMicMute)
            commands_.toggleMicMute();
        return;
    case StatusCommand::toggleMainWindow:
        presenter_.toggle();
        return;
    case StatusCommand::exportAllNotes:
        sendToNotes(MenuMethods::kExportAll);
        return;
    case StatusCommand::importNotes:
        sendToNotes(MenuMethods::kImport);
        return;
    case StatusCommand::openSettings:
        sendToNotes(MenuMethods::kOpenSettings);
        return;
    case StatusCommand::checkForUpdates:
        if (commands_.checkForUpdates)
            commands_.checkForUpdates();
        return;
    case StatusCommand::quit:
        if (commands_.quit)
            commands_.quit();
        return;
    }
}

void StatusMenu::sendToNotes(const char* method) {
    if (!presenter_.isVisible())
        presenter_.toggle();
    if (MethodChannel* channel = commands_.notesChannel ? commands_.notesChannel() : nullptr)
        channel->invokeMethod(QString::fromLatin1(method), QVariant());
}

} // namespace zorvik
