#include "runner/tools/InputLockController.h"

#include "ground/logging/LogCategories.h"
#include "runner/hotkeys/HotkeyManager.h"
#include "runner/hud/InputLockHud.h"

#include <QMessageBox>

namespace zorvik {
namespace {

// Kept above, so it never opens behind the notes window, which stays on top.
void showMessageBox(const QString& message, const QString& informative) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Zorvik"), message);
    box->setInformativeText(informative);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->open();
    box->raise();
    box->activateWindow();
}

} // namespace

InputLockController::InputLockController(InputGrab& grab, const HotkeyManager& hotkeys, Alert alert,
                                         Clock& clock, QObject* parent)
    : QObject(parent), grab_(grab), hotkeys_(hotkeys),
      alert_(alert ? std::move(alert) : showMessageBox), clock_(clock) {
    grab_.setKeyPressHandler(
        [this](quint32 keyCode, quint32 modifiers) { keyPressed(keyCode, modifiers); });
}

InputLockController::~InputLockController() {
    retry_.stop();
    grab_.setKeyPressHandler({});
    grab_.release();
}

HotkeyConfig InputLockController::comboOf(InputLockTarget target) const {
    const HotkeyId id =
        target == InputLockTarget::keyboard ? HotkeyId::lockKeyboard : HotkeyId::lockTrackpad;
    return hotkeys_.configs().value(id, HotkeyManager::defaults().value(id));
}

QString InputLockController::shortcutDisplay(InputLockTarget target) const {
    const HotkeyConfig combo = comboOf(target);
    return hotkeys_.displayString(combo.keyCode, combo.modifiers);
}

QString InputLockController::hudText(InputLockTarget target) const {
    if (target == InputLockTarget::keyboard)
        return QStringLiteral("Keyboard locked for cleaning — press ") + shortcutDisplay(target) +
               QStringLiteral(" or click the Zorvik menu bar icon to unlock");
    return QStringLiteral("Trackpad locked for cleaning — press ") + shortcutDisplay(target) +
           QStringLiteral(" to unlock");
}

void InputLockController::toggleLock(InputLockTarget target) {
    const std::optional<InputLockTarget> current = activeLock_ ? activeLock_ : pendingLock_;
    if (!current)
        lock(target);
    else if (*current == target)
        unlock();
}

void InputLockController::lock(InputLockTarget target) {
    if (target == InputLockTarget::keyboard)
        keyboardUnlock_ = comboOf(target); // a change of hot key 9 counts from the next lock
    tryGrab(target, kRetries);
}

void InputLockController::tryGrab(InputLockTarget target, int retriesLeft) {
    pendingLock_.reset();
    const InputGrab::Result result =
        grab_.grab(target == InputLockTarget::keyboard ? InputGrab::Device::Keyboard
                                                       : InputGrab::Device::Pointer);
    if (result == InputGrab::Result::Unavailable) {
        qCWarning(lcInputLock) << "[InputLock] sin servidor gráfico: no se puede bloquear";
        keyboardUnlock_.reset();
        if (onStateChange)
            onStateChange();
    } else if (result == InputGrab::Result::Refused && retriesLeft > 0) {
        pendingLock_ = target;
        retry_ = clock_.singleShot(kRetryInterval, this, [this, target, retriesLeft] {
            tryGrab(target, retriesLeft - 1);
        });
    } else if (result == InputGrab::Result::Refused) {
        refused();
    } else {
        locked(target);
    }
}

void InputLockController::refused() {
    qCWarning(lcInputLock) << "[InputLock] otra aplicación tiene el teclado o el puntero";
    keyboardUnlock_.reset();
    alert_(QStringLiteral("Could not lock input"),
           QStringLiteral("Another application is holding the keyboard or the pointer. "
                          "Close its menu or dialog and try again."));
}

void InputLockController::locked(InputLockTarget target) {
    activeLock_ = target;
    hud_ = std::make_unique<InputLockHud>(hudText(target));
    hud_->present();
    if (onStateChange)
        onStateChange();
}

void InputLockController::keyPressed(quint32 keyCode, quint32 modifiers) {
    if (activeLock_ != InputLockTarget::keyboard || !keyboardUnlock_)
        return;
    if (keyCode == keyboardUnlock_->keyCode &&
        (modifiers & kComparedModifiers) == (keyboardUnlock_->modifiers & kComparedModifiers))
        QMetaObject::invokeMethod(this, &InputLockController::unlock, Qt::QueuedConnection);
}

void InputLockController::unlock() {
    retry_.stop();
    pendingLock_.reset();
    if (!activeLock_)
        return;
    grab_.release();
    activeLock_.reset();
    keyboardUnlock_.reset();
    hud_.reset();
    if (onStateChange)
        onStateChange();
}

} // namespace zorvik
