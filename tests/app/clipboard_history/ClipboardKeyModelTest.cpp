/*
 * Tests ClipboardKeyModel::commandsFor, which maps a key event and the panel's Situation to the
 * list of commands the controller runs. One table walks each key through the situations where it
 * means something different: focus in the search field, the ⌘ modifier, a held key, an open
 * sub-menu at its first, middle or last option, a typed query, and the first card.
 */
#include "app/features/clipboard_history/presentation/ClipboardKeyModel.h"

#include <gtest/gtest.h>

using namespace zorvik;

namespace {

using C = ClipboardKeyModel::Command;
using K = ClipboardKey;
using Situation = ClipboardKeyModel::Situation;

// The flags, as the cases read them: sub-menu open, on its first option, on its last option, no
// query typed, selection on the first card.
const Situation kList{false, true, false, true, false};   // on the second card, no sub-menu
const Situation kTop{false, true, false, true, true};     // on the first card
const Situation kQuery{false, true, false, false, false}; // a query typed
const Situation kMenuMid{true, false, false, true, false};
const Situation kMenuFirst{true, true, false, true, false};
const Situation kMenuFirstAtTop{true, true, false, true, true};
const Situation kMenuLast{true, false, true, true, false};

// Field order is key, command, repeat, search focused, matching the aggregate's layout.
ClipboardKeyEvent press(K key, bool command = false, bool field = false, bool repeat = false) {
    return {key, command, repeat, field};
}

} // namespace

TEST(ClipboardKeyModelTest, EachKeyGivesItsCommandsWhereThePanelStands) {
    // Named so the table reads as the key being passed on: nullopt leaves the key to the field or
    // the system, while an empty list means the panel takes the key and does nothing.
    const std::optional<QList<C>> passed;
    // Held keys differ by key: a held Esc still closes the panel, while a held ↵ or a held letter
    // is passed on.
    const struct {
        const char* name;
        ClipboardKeyEvent event;
        Situation situation;
        std::optional<QList<C>> commands;
    } cases[] = {
        {"Esc closes the sub-menu", press(K::escape), kMenuMid,
         QList{C::closeSubMenu, C::focusList, C::reportCardFrames}},
        {"Esc leaves the field", press(K::escape, false, true), kQuery,
         QList{C::focusList, C::scrollToStart}},
        {"Esc clears the query", press(K::escape), kQuery,
         QList{C::clearSearch, C::reportCardFrames}},
        {"Esc closes the panel", press(K::escape), kList, QList{C::closePanel}},
        {"held Esc still acts", press(K::escape, false, false, true), kList, QList{C::closePanel}},
        {"↓ on the last option moves to the next card", press(K::down), kMenuLast,
         QList{C::closeSubMenu, C::selectNext, C::scrollToEnd}},
        {"↓ in the sub-menu", press(K::down), kMenuMid, QList{C::subMenuNext, C::scrollToEnd}},
        {"↓ from the field", press(K::down, false, true), kList,
         QList{C::focusList, C::selectFirstVisible, C::scrollToStart}},
        {"↓ in the list", press(K::down), kList, QList{C::selectNext, C::scrollToEnd}},
        {"↑ in the sub-menu", press(K::up), kMenuMid, QList{C::subMenuPrevious, C::scrollToStart}},
        {"↑ on the first option with the field focused", press(K::up, false, true), kMenuFirst,
         QList{C::closeSubMenu}},
        {"↑ on the first option", press(K::up), kMenuFirst,
         QList{C::closeSubMenu, C::selectPrevious, C::scrollToStart}},
        {"↑ on the first option of the first card", press(K::up), kMenuFirstAtTop,
         QList{C::closeSubMenu, C::focusSearch, C::reportCardFrames}},
        {"↑ in the field is taken", press(K::up, false, true), kList, QList<C>{}},
        {"↑ in the list", press(K::up), kList, QList{C::selectPrevious, C::scrollToStart}},
        {"↑ on the first card", press(K::up), kTop, QList{C::focusSearch, C::reportCardFrames}},
        {"→ in the field", press(K::right, false, true), kList, passed},
        {"→ opens the sub-menu", press(K::right), kList, QList{C::openSubMenu, C::scrollToEnd}},
        {"→ in the sub-menu", press(K::right), kMenuMid, QList<C>{}},
        {"← in the field", press(K::left, false, true), kMenuMid, passed},
        {"← closes the sub-menu", press(K::left), kMenuMid,
         QList{C::closeSubMenu, C::reportCardFrames}},
        {"← in the list", press(K::left), kList, QList<C>{}},
        {"↵ runs the sub-menu's action", press(K::enter), kMenuMid, QList{C::runSubMenuAction}},
        {"↵ opens the sub-menu, from the field too", press(K::enter, false, true), kList,
         QList{C::openSubMenu, C::focusList, C::scrollToEnd}},
        {"held ↵", press(K::enter, false, false, true), kList, passed},
        {"⌘↵ opens the link", press(K::enter, true), kList, QList{C::openUrl}},
        {"⌘↵ in the field", press(K::enter, true, true), kList, passed},
        {"S focuses the field", press(K::s), kList, QList{C::focusSearch, C::reportCardFrames}},
        {"O pastes, with ⌘ too", press(K::o, true), kList, QList{C::paste}},
        {"P pastes plain", press(K::p), kList, QList{C::pastePlain}},
        {"⌘P", press(K::p, true), kList, passed},
        {"F shows the file", press(K::f), kList, QList{C::showInFinder}},
        {"Space looks", press(K::space), kList, QList{C::quickLook}},
        {"⌦ deletes", press(K::forwardDelete), kList, QList{C::remove}},
        {"letters in the field", press(K::o, false, true), kList, passed},
        {"a held letter", press(K::o, false, false, true), kList, passed},
        {"other keys", press(K::other), kList, passed},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the case name to any failure inside the loop, since a single test
        // holds the whole table.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClipboardKeyModel::commandsFor(c.event, c.situation), c.commands);
    }
}
