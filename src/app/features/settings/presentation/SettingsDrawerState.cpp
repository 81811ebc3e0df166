/*
 * Runs one settings drawer's life. Once QML has set its required properties, it registers its key
 * handler with the window's key layers, and it removes the handler on destruction. While the
 * in-app shortcut is recording, keys go to the recorder; otherwise Escape or the in-app shortcut
 * closes the drawer. close cancels both kinds of recording and asks the view to animate, and
 * finishClose then emits closed once.
 */
#include "app/features/settings/presentation/SettingsDrawerState.h"

#include "app/common/keyboard/KeyPress.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {

SettingsDrawerState::SettingsDrawerState(QObject* parent) : QObject(parent) {}

// layers_ is a QPointer, so removal is skipped when the layers object is already gone.
SettingsDrawerState::~SettingsDrawerState() {
    if (layers_)
        layers_->remove(this);
}

// Registration waits until here because keyLayers is only set after construction.
void SettingsDrawerState::componentComplete() {
    if (layers_)
        layers_->add(this, [this](const KeyPress& key) { return handleKey(key); });
}

void SettingsDrawerState::close() {
    if (closing_)
        return;
    closing_ = true;
    emit closingChanged();
    if (settings_)
        settings_->cancelRecording().onFailed([] {});
    if (local_)
        local_->cancelRecording();
    emit closingStarted();
}

void SettingsDrawerState::finishClose() {
    if (closed_)
        return;
    closed_ = true;
    emit closed();
}

void SettingsDrawerState::restoreAll() {
    if (settings_)
        settings_->restoreAll();
    if (local_)
        local_->restoreDefault();
}

bool SettingsDrawerState::handleKey(const KeyPress& key) {
    // While the drawer is closing, every key passes on, Escape and the shortcut included.
    if (key.phase != KeyPress::Phase::down || closing_)
        return false;
    // A recording in-app shortcut takes every down key, Escape included, before the drawer's own
    // keys are checked.
    if (local_ && local_->recording())
        return handleRecordingKey(key);
    if (key.key == Qt::Key_Escape) {
        // While a global row is recording, Escape passes on instead of closing the drawer.
        if (settings_ && settings_->anyRowRecording())
            return false;
        close();
        return true;
    }
    // The in-app settings shortcut also closes the drawer.
    if (local_ && local_->matchesOpenSettings(key)) {
        close();
        return true;
    }
    return false;
}

bool SettingsDrawerState::handleRecordingKey(const KeyPress& key) {
    if (key.key == Qt::Key_Escape) {
        local_->cancelRecording();
        return true;
    }
    const std::optional<qint64> keyId = local_->keyIdOf(key);
    // A modifier alone has no logical id, nor has any key the recorder cannot store: the
    // recording keeps waiting.
    if (!keyId)
        return true;
    const Qt::KeyboardModifiers held = key.modifiers;
    // The capture is not awaited, and the key counts as handled at once.
    local_
        ->capture(*keyId, held.testFlag(Qt::ControlModifier), held.testFlag(Qt::ShiftModifier),
                  held.testFlag(Qt::AltModifier), held.testFlag(Qt::MetaModifier))
        .onFailed(this, [](const std::exception& error) {
            qCWarning(lcSettings).noquote()
                << "[Settings] the settings shortcut was not stored:" << error.what();
            // Returns false because a failure handler on a QFuture<bool> must yield a bool.
            return false;
        });
    return true;
}

} // namespace zorvik
