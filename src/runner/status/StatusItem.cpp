#include "runner/status/StatusItem.h"

#include "runner/menu/InputLockMenuItemView.h"
#include "runner/status/MainWindowPresenter.h"
#include "runner/status/StatusMenuModel.h"
#include "runner/status/StatusTrayItem.h"
#include "runner/tools/InputLockController.h"
#include "runner/tools/MicrophoneMuteController.h"

#include <QCursor>

namespace zorvik {

StatusItem::StatusItem(Tools tools, MainWindowPresenter& presenter, StatusMenu::Commands commands,
                       QObject* parent)
    : QObject(parent), tools_(tools), presenter_(presenter) {
    InputLockController* inputLock = tools_.inputLock;
    MicrophoneMuteController* microphone = tools_.microphone;
    model_ = std::make_unique<StatusMenuModel>(StatusMenuModel::Sources{
        tools_.hotkeys, tools_.preferences,
        [inputLock] { return inputLock && inputLock->activeLock() == InputLockTarget::trackpad; },
        [microphone] { return microphone && microphone->isMuted(); }});
    tray_ = std::make_unique<StatusTrayItem>(*model_);
    menu_ =
        std::make_unique<StatusMenu>(*model_,
                                     StatusMenuPopup::Views{tools_.monitor, tools_.usage,
                                                            tools_.brightness, tools_.keyboardLock},
                                     presenter_, std::move(commands));

    connect(tray_.get(), &StatusTrayItem::menuRequested, this, &StatusItem::openMenu);
    connect(tray_.get(), &StatusTrayItem::commandChosen, menu_.get(), &StatusMenu::perform);
    connect(tray_.get(), &StatusTrayItem::contextMenuOpening, this,
            [this] { model_->menuNeedsUpdate(presenter_.isVisible()); });
    if (inputLock)
        inputLock->onStateChange = [this] { refreshInputLockItems(); };
    if (microphone)
        microphone->onStateChange = [this] {
            refreshMicMuteItem();
            updateMicIndicator();
        };
    updateMicIndicator();
}

StatusItem::~StatusItem() {
    if (tools_.inputLock)
        tools_.inputLock->onStateChange = {};
    if (tools_.microphone)
        tools_.microphone->onStateChange = {};
}

void StatusItem::show() {
    tray_->show();
}

void StatusItem::openMenu() {
    QRect anchor = tray_->geometry();
    if (!anchor.isValid() || anchor.isEmpty())
        anchor = QRect(QCursor::pos(), QSize(1, 1));
    menu_->open(anchor);
}

void StatusItem::refreshInputLockItems() {
    if (tools_.keyboardLock)
        tools_.keyboardLock->applyState();
    model_->refreshInputLockItems();
}

void StatusItem::refreshMicMuteItem() {
    model_->refreshMicMuteItem();
}

void StatusItem::updateMicIndicator() {
    tray_->setMicrophoneMuted(tools_.microphone && tools_.microphone->isMuted());
}

} // namespace zorvik
