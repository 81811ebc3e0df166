#pragma once

#include "runner/status/KeyEquivalent.h"
#include "runner/status/StatusCommand.h"

#include <QList>
#include <QObject>

#include <functional>

namespace zorvik {

class HotkeyManager;
class KeyValueStore;

// The titles, check marks and key equivalents of the status menu's plain lines, recomputed each
// time the menu opens and when the locks or the microphone report a change. The popup and the
// context menu both draw from it.
class StatusMenuModel : public QObject {
    Q_OBJECT
public:
    struct Entry {
        StatusCommand command;
        QString title;
        KeyEquivalent key;
        bool checked = false;
    };

    struct Sources {
        const HotkeyManager* hotkeys = nullptr;     // current combos, key names
        const KeyValueStore* preferences = nullptr; // the App's store, for the settings hint
        std::function<bool()> trackpadLocked;
        std::function<bool()> microphoneMuted;
    };

    static constexpr const char* kTrackpadTitle = "Lock Trackpad for Cleaning";

    explicit StatusMenuModel(Sources sources, QObject* parent = nullptr);

    const QList<Entry>& entries() const { return entries_; }
    const Entry& entry(StatusCommand command) const;

    // Before every opening: "Show" or "Hide", then the settings hint, the lock and the
    // microphone lines.
    void menuNeedsUpdate(bool mainWindowVisible);
    void refreshSettingsShortcutHint();
    void refreshInputLockItems();
    void refreshMicMuteItem();
    // The main window's line mirrors hot key 1: the current combo, else its default.
    void refreshToggleKey();

signals:
    void changed();

private:
    Entry& mutableEntry(StatusCommand command);

    Sources sources_;
    QList<Entry> entries_;
};

} // namespace zorvik
