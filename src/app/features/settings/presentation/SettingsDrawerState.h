#pragma once

#include "app/common/keyboard/KeyLayers.h"
#include "app/features/settings/presentation/LocalShortcutsController.h"
#include "app/features/settings/presentation/SettingsController.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

namespace zorvik {

struct KeyPress;

// One shown settings drawer: its controllers come in ready (the opener registers or reloads
// them); it takes the window's keys while shown and closes once. The view runs the animations.
class SettingsDrawerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(zorvik::SettingsController* settings READ settings WRITE setSettings REQUIRED)
    // Null when the engine has no in-app shortcut.
    Q_PROPERTY(zorvik::LocalShortcutsController* localShortcuts READ localShortcuts WRITE
                   setLocalShortcuts REQUIRED)
    Q_PROPERTY(zorvik::KeyLayers* keyLayers READ keyLayers WRITE setKeyLayers REQUIRED)
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)
public:
    explicit SettingsDrawerState(QObject* parent = nullptr);
    ~SettingsDrawerState() override;

    void classBegin() override {}
    // The required properties are set by then.
    void componentComplete() override;

    SettingsController* settings() const { return settings_; }
    void setSettings(SettingsController* settings) { settings_ = settings; }
    LocalShortcutsController* localShortcuts() const { return local_; }
    void setLocalShortcuts(LocalShortcutsController* local) { local_ = local; }
    KeyLayers* keyLayers() const { return layers_; }
    void setKeyLayers(KeyLayers* layers) { layers_ = layers; }
    bool closing() const { return closing_; }

    // Close button, backdrop, Escape, the in-app shortcut: only the first call counts.
    Q_INVOKABLE void close();
    // The view's closing animation has ended.
    Q_INVOKABLE void finishClose();
    // "Restore all": every global hot key and the in-app shortcut, without waiting.
    Q_INVOKABLE void restoreAll();

    // The drawer's keys; false passes the key on.
    bool handleKey(const KeyPress& key);

signals:
    void closingChanged();
    // The view starts its closing animation.
    void closingStarted();
    // Once, after the closing animation: the drawer's onClose.
    void closed();

private:
    bool handleRecordingKey(const KeyPress& key);

    QPointer<SettingsController> settings_;
    QPointer<LocalShortcutsController> local_;
    QPointer<KeyLayers> layers_;
    bool closing_ = false;
    bool closed_ = false;
};

} // namespace zorvik
