#pragma once

#include "app/features/settings/domain/Hotkey.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvik {

// The shortcuts overlay's help text, built into the App.
struct Shortcut {
    QStringList keys; // one per key cap, in display order
    QString label;
    bool isSyntax = false;           // the keys are chips of query syntax or example values
    std::optional<int> hotkeyId;     // a global hot key: its current combination is shown
    std::optional<QString> actionId; // "openSettings": the in-app settings shortcut
};

struct ShortcutSection {
    std::optional<QString> title;
    QList<Shortcut> items;
};

struct AdvancedExample {
    QString title;
    QString code;
    QString text;
};

struct ShortcutTab {
    QString title;
    QString icon;
    QList<ShortcutSection> sections;
    std::optional<AdvancedExample> example;
};

class ShortcutsContent {
public:
    static const QList<ShortcutTab>& tabs();
    // The rows beneath the tabs, for shortcuts that work everywhere.
    static const QList<Shortcut>& footer();

    // The combination of the first loaded hot key with the id, as caps; else the default keys.
    static QStringList resolveGlobalShortcutKeys(const QStringList& defaultKeys,
                                                 const QList<Hotkey>& hotkeys, int id);
};

} // namespace zorvik
