#pragma once

#include "app/features/clipboard_history/presentation/ClipboardKey.h"

#include <QList>

#include <optional>

namespace zorvik {

// The clipboard panel's keyboard, as a table: a key, where the panel stands, and the commands
// the controller runs for it in order. The first row that matches decides.
class ClipboardKeyModel {
public:
    enum class Command {
        closeSubMenu,
        openSubMenu,
        subMenuNext,
        subMenuPrevious,
        runSubMenuAction,
        selectNext,
        selectPrevious,
        selectFirstVisible,
        focusList,
        focusSearch,
        clearSearch,
        scrollToStart,
        scrollToEnd,
        reportCardFrames,
        closePanel,
        paste,
        pastePlain,
        openUrl,
        showInFinder,
        quickLook,
        remove,
    };

    // Where the panel stands when the key comes, besides what the event itself says.
    struct Situation {
        bool subMenuOpen = false;
        bool atFirstOption = false; // of the open sub-menu
        bool atLastOption = false;
        bool queryEmpty = true;
        bool atFirstCard = true;
    };

    // The commands for the key; none when the panel does not take it (it goes on to the field).
    static std::optional<QList<Command>> commandsFor(const ClipboardKeyEvent& event,
                                                     const Situation& situation);
};

} // namespace zorvik
