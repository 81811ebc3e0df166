#pragma once

#include "app/common/keyboard/KeyboardEvent.h"
#include "app/core/engine/SettingsDrawerOpener.h"

#include <QObject>

#include <optional>

namespace zorvik {

// The main window's event bus, and which of its two overlays is shown.
class KeyboardEventsController : public QObject, public SettingsDrawerOpener {
    Q_OBJECT
    Q_PROPERTY(bool shortcutsOverlayVisible READ shortcutsOverlayVisible NOTIFY
                   shortcutsOverlayVisibleChanged)
    Q_PROPERTY(
        bool settingsDrawerVisible READ settingsDrawerVisible NOTIFY settingsDrawerVisibleChanged)
public:
    explicit KeyboardEventsController(QObject* parent = nullptr) : QObject(parent) {}

    // Null at first and between two emissions.
    const std::optional<KeyboardEvent>& event() const { return event_; }
    bool shortcutsOverlayVisible() const { return shortcutsOverlayVisible_; }
    bool settingsDrawerVisible() const { return settingsDrawerVisible_; }

    // Passes event() through null first, so that a repeat is a change too.
    void emitEvent(const KeyboardEvent& event);

    Q_INVOKABLE void toggleShortcutsOverlay();
    Q_INVOKABLE void closeShortcutsOverlay();
    Q_INVOKABLE void closeSettingsDrawer();
    Q_INVOKABLE void toggleSettingsDrawer();
    void openSettingsDrawer() override;
    Q_INVOKABLE void openSettings() { openSettingsDrawer(); }

signals:
    void eventChanged();
    // Each emission, with its event: a listener that emits in turn changes event() before the
    // listeners after it have run, so they take the event from here.
    void emitted(const KeyboardEvent& event);
    void shortcutsOverlayVisibleChanged();
    void settingsDrawerVisibleChanged();
    // Just before a hidden drawer shows: what it binds to is made ready here.
    void settingsDrawerOpening();

private:
    void setShortcutsOverlayVisible(bool visible);
    void setSettingsDrawerVisible(bool visible);

    std::optional<KeyboardEvent> event_;
    bool shortcutsOverlayVisible_ = false;
    bool settingsDrawerVisible_ = false;
};

} // namespace zorvik
