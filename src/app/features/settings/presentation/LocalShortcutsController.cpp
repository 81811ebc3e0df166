#include "app/features/settings/presentation/LocalShortcutsController.h"

#include "app/common/keyboard/KeyPress.h"
#include "app/core/engine/EngineSingleton.h"
#include "app/features/settings/domain/LocalShortcutsRepository.h"
#include "app/features/settings/domain/LogicalKey.h"
#include "ground/logging/LogCategories.h"
#include "platform/KeyNames.h"

namespace zorvik {

LocalShortcutsController::LocalShortcutsController(
    std::shared_ptr<LocalShortcutsRepository> repository, const KeyNames* layout)
    : repository_(std::move(repository)), layout_(layout) {
    load();
}

LocalShortcutsController* LocalShortcutsController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<LocalShortcutsController>(qml);
}

void LocalShortcutsController::load() {
    setShortcut(repository_->getOpenSettings());
}

void LocalShortcutsController::startRecording() {
    setError(std::nullopt);
    setRecording(true);
}

void LocalShortcutsController::cancelRecording() {
    setRecording(false);
}

QFuture<bool> LocalShortcutsController::capture(qint64 keyId, bool meta, bool shift, bool alt,
                                                bool control) {
    const LocalShortcut candidate = shortcut_.copyWith(keyId, meta, shift, alt, control);
    const std::optional<HotkeySetErrorCode> code = candidate.validate();
    setRecording(false);
    if (code) {
        setError(code);
        return QtFuture::makeReadyFuture(false);
    }
    return repository_->save(candidate).then(this, [this, candidate] {
        setShortcut(candidate);
        setError(std::nullopt);
        return true;
    });
}

QFuture<void> LocalShortcutsController::reset() {
    return repository_->reset().then(this, [this] {
        setShortcut(LocalShortcut::openSettingsDefault());
        setError(std::nullopt);
        setRecording(false);
    });
}

void LocalShortcutsController::restoreDefault() {
    reset().onFailed(this, [](const std::exception& error) {
        qCWarning(lcSettings).noquote()
            << "[Settings] could not restore the settings shortcut -" << error.what();
    });
}

std::optional<qint64> LocalShortcutsController::keyIdOf(const KeyPress& key) const {
    // The toolkit names the key by what it typed with the modifiers held; the layout's first
    // level has the unshifted character. Named keys (Enter, Tab, ...) type none of their own.
    if (layout_) {
        if (const std::optional<quint32> code = layout_->keyCodeFromNative(key.nativeScanCode)) {
            if (const std::optional<QString> text = layout_->symbol(*code)) {
                if (const std::optional<qint64> id = LogicalKey::fromCharacter(*text))
                    return id;
            }
        }
    }
    return LogicalKey::fromQtKey(key.key);
}

bool LocalShortcutsController::matchesOpenSettings(const KeyPress& key) const {
    const std::optional<qint64> keyId = keyIdOf(key);
    const Qt::KeyboardModifiers held = key.modifiers;
    return keyId &&
           shortcut_.matches(*keyId, held.testFlag(Qt::ControlModifier),
                             held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::AltModifier),
                             held.testFlag(Qt::MetaModifier));
}

QString LocalShortcutsController::errorText() const {
    if (!error_)
        return {};
    switch (*error_) {
    case HotkeySetErrorCode::duplicate:
        return QStringLiteral("Already used by an editor shortcut");
    case HotkeySetErrorCode::invalid:
        return QStringLiteral("Needs ⌘ (in-app shortcut)");
    case HotkeySetErrorCode::registrationFailed:
        break;
    }
    return {};
}

void LocalShortcutsController::setShortcut(const LocalShortcut& shortcut) {
    if (shortcut_ == shortcut)
        return;
    shortcut_ = shortcut;
    emit shortcutChanged();
}

void LocalShortcutsController::setRecording(bool recording) {
    if (recording_ == recording)
        return;
    recording_ = recording;
    emit recordingChanged();
}

void LocalShortcutsController::setError(std::optional<HotkeySetErrorCode> error) {
    if (error_ == error)
        return;
    error_ = error;
    emit errorChanged();
}

} // namespace zorvik
