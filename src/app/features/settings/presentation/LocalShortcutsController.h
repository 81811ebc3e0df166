#pragma once

#include "app/common/keyboard/SettingsShortcut.h"
#include "app/features/settings/domain/LocalShortcut.h"

#include <QFuture>
#include <QQmlEngine>

#include <memory>
#include <optional>

class QKeyEvent;

namespace zorvik {

class KeyNames;
class LocalShortcutsRepository;
struct KeyPress;

// The in-app settings shortcut: its current value, its recording in the drawer, and whether a
// key of the main window is it.
class LocalShortcutsController : public SettingsShortcut {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString display READ display NOTIFY shortcutChanged)
    Q_PROPERTY(bool isDefault READ isDefault NOTIFY shortcutChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)
public:
    // Loads at once. layout: the keyboard layout, none where the display has none.
    explicit LocalShortcutsController(std::shared_ptr<LocalShortcutsRepository> repository,
                                      const KeyNames* layout = nullptr);

    static LocalShortcutsController* create(QQmlEngine* qml, QJSEngine*);

    void load();
    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void cancelRecording();
    // True when the combination was valid and is stored now; a store failure fails the future.
    QFuture<bool> capture(qint64 keyId, bool meta, bool shift, bool alt, bool control);
    QFuture<void> reset();
    // The drawer's entry point; a store failure is logged.
    Q_INVOKABLE void restoreDefault();
    bool matchesOpenSettings(const KeyPress& key) const override;
    // The key's logical id: for a key that types a character, the character it types without
    // ⇧ in the current layout (⇧1 is the key 1, not "!"); none for a key without one.
    std::optional<qint64> keyIdOf(const KeyPress& key) const;

    const LocalShortcut& shortcut() const { return shortcut_; }
    QString display() const override { return shortcut_.display(); }
    bool isDefault() const { return shortcut_.isDefault(); }
    bool recording() const { return recording_; }
    const std::optional<HotkeySetErrorCode>& error() const { return error_; }
    QString errorText() const;

signals:
    void recordingChanged();
    void errorChanged();

private:
    void setShortcut(const LocalShortcut& shortcut);
    void setRecording(bool recording);
    void setError(std::optional<HotkeySetErrorCode> error);

    std::shared_ptr<LocalShortcutsRepository> repository_;
    const KeyNames* layout_;
    LocalShortcut shortcut_ = LocalShortcut::openSettingsDefault();
    bool recording_ = false;
    std::optional<HotkeySetErrorCode> error_;
};

} // namespace zorvik
