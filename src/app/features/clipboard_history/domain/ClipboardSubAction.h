/*
 * Gives each entry kind the actions its sub-menu offers, and gives each action its label and key
 * cap. The three switches are independent lookups over the same enum, so a new action needs a case
 * in each.
 */
#pragma once

#include "channel/ClipboardEntryKind.h"

#include <QList>
#include <QString>

namespace zorvik {

// delete_ carries a trailing underscore because delete is a C++ keyword.
enum class ClipboardSubAction { paste, pastePlain, openUrl, showInFinder, quickLook, delete_ };

// The actions an entry's sub-menu offers, in menu order.
inline QList<ClipboardSubAction> clipboardSubActionsFor(ClipboardEntryKind kind) {
    using A = ClipboardSubAction;
    // Every kind starts with paste and ends with delete_. Images get no plain-text paste, only
    // urls offer openUrl, only files offer showInFinder, and quickLook is for images and files.
    switch (kind) {
    case ClipboardEntryKind::text:
        return {A::paste, A::pastePlain, A::delete_};
    case ClipboardEntryKind::url:
        return {A::paste, A::pastePlain, A::openUrl, A::delete_};
    case ClipboardEntryKind::image:
        return {A::paste, A::quickLook, A::delete_};
    case ClipboardEntryKind::file:
        return {A::paste, A::pastePlain, A::showInFinder, A::quickLook, A::delete_};
    }
    // Reached only for a value outside the enumerators; the list is then empty.
    return {};
}

inline QString clipboardSubActionLabel(ClipboardSubAction action) {
    switch (action) {
    case ClipboardSubAction::paste:
        return QStringLiteral("Paste");
    case ClipboardSubAction::pastePlain:
        return QStringLiteral("Paste as plain text");
    case ClipboardSubAction::openUrl:
        return QStringLiteral("Open URL");
    case ClipboardSubAction::showInFinder:
        return QStringLiteral("Show in Finder");
    case ClipboardSubAction::quickLook:
        return QStringLiteral("Quick Look");
    case ClipboardSubAction::delete_:
        return QStringLiteral("Delete");
    }
    return {};
}

// The key cap beside each action names the key that runs it (Delete is the forward-delete key).
inline QString clipboardSubActionKeyCap(ClipboardSubAction action) {
    switch (action) {
    case ClipboardSubAction::paste:
        return QStringLiteral("O");
    case ClipboardSubAction::pastePlain:
        return QStringLiteral("P");
    case ClipboardSubAction::openUrl:
        // Command plus Return; the only key cap here that includes a modifier.
        return QStringLiteral("⌘ ↵");
    case ClipboardSubAction::showInFinder:
        return QStringLiteral("F");
    case ClipboardSubAction::quickLook:
        return QStringLiteral("Space");
    case ClipboardSubAction::delete_:
        return QStringLiteral("⌦");
    }
    return {};
}

} // namespace zorvik
