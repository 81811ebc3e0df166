/*
 * Chooses the panel's response to a key from a fixed table scanned top to bottom. factsOf packs
 * the event and the situation into a bit mask. The first row wins if its key matches or is absent,
 * all its required facts hold, and none of its excluded facts do. A winning row that does not take
 * the key yields nullopt, and the key then goes to the search field. A winning row that takes it
 * yields its commands, which may be none. The order of the rows is the logic itself: broader rows
 * sit below the narrower ones they would otherwise hide.
 */
#include "app/features/clipboard_history/presentation/ClipboardKeyModel.h"

namespace zorvik {
namespace {

using C = ClipboardKeyModel::Command;
using K = ClipboardKey;

// What a row asks of the moment the key comes.
enum Fact : unsigned {
    // One bit per fact, so a row can require or exclude several facts in one mask.
    subMenuOpen = 1u << 0,
    atFirstOption = 1u << 1,
    atLastOption = 1u << 2,
    searchFocused = 1u << 3,
    queryEmpty = 1u << 4,
    atFirstCard = 1u << 5,
    command = 1u << 6,
    repeat = 1u << 7,
};

// Example: Down while the sub-menu is open at its last option matches the first Down row and runs
// closeSubMenu, selectNext, scrollToEnd. The repeat row comes after the arrow and Escape rows, so
// held arrows keep acting while a repeated press of any later key is passed on.
struct Row {
    std::optional<ClipboardKey> key; // none: any key
    unsigned with;                   // facts that must hold
    unsigned without;                // facts that must not
    bool taken;                      // false: the key goes on to the field
    QList<C> commands;
};

// Arrows and Escape act when held too; every other key acts once per press.
const Row kRows[] = {
    {K::escape, subMenuOpen, 0, true, {C::closeSubMenu, C::focusList, C::reportCardFrames}},
    {K::escape, searchFocused, 0, true, {C::focusList, C::scrollToStart}},
    {K::escape, 0, queryEmpty, true, {C::clearSearch, C::reportCardFrames}},
    {K::escape, 0, 0, true, {C::closePanel}},

    {K::down,
     subMenuOpen | atLastOption,
     0,
     true,
     {C::closeSubMenu, C::selectNext, C::scrollToEnd}},
    {K::down, subMenuOpen, 0, true, {C::subMenuNext, C::scrollToEnd}},
    {K::down, searchFocused, 0, true, {C::focusList, C::selectFirstVisible, C::scrollToStart}},
    {K::down, 0, 0, true, {C::selectNext, C::scrollToEnd}},

    {K::up, subMenuOpen, atFirstOption, true, {C::subMenuPrevious, C::scrollToStart}},
    {K::up, subMenuOpen | searchFocused, 0, true, {C::closeSubMenu}},
    {K::up, subMenuOpen, atFirstCard, true, {C::closeSubMenu, C::selectPrevious, C::scrollToStart}},
    {K::up, subMenuOpen, 0, true, {C::closeSubMenu, C::focusSearch, C::reportCardFrames}},
    {K::up, searchFocused, 0, true, {}},
    {K::up, 0, atFirstCard, true, {C::selectPrevious, C::scrollToStart}},
    {K::up, 0, 0, true, {C::focusSearch, C::reportCardFrames}},

    {K::right, searchFocused, 0, false, {}}, // the caret moves in the field
    {K::right, 0, subMenuOpen, true, {C::openSubMenu, C::scrollToEnd}},
    {K::right, 0, 0, true, {}},
    {K::left, searchFocused, 0, false, {}},
    {K::left, subMenuOpen, 0, true, {C::closeSubMenu, C::reportCardFrames}},
    {K::left, 0, 0, true, {}},

    {std::nullopt, repeat, 0, false, {}},
    {K::enter, subMenuOpen, command, true, {C::runSubMenuAction}},
    {K::enter, 0, command, true, {C::openSubMenu, C::focusList, C::scrollToEnd}},
    {std::nullopt, searchFocused, 0, false, {}}, // typing goes to the field

    {K::s, 0, command, true, {C::focusSearch, C::reportCardFrames}},
    {K::o, 0, 0, true, {C::paste}},
    {K::p, 0, command, true, {C::pastePlain}},
    {K::enter, 0, 0, true, {C::openUrl}}, // ⌘↵: the plain Enter was taken above
    {K::f, 0, command, true, {C::showInFinder}},
    {K::space, 0, 0, true, {C::quickLook}},
    {K::forwardDelete, 0, 0, true, {C::remove}},
};

// Example: sub-menu open with Ctrl held gives 1 | 64 = 65.
unsigned factsOf(const ClipboardKeyEvent& event, const ClipboardKeyModel::Situation& situation) {
    unsigned facts = 0;
    const auto add = [&facts](bool holds, Fact fact) {
        if (holds)
            facts |= fact;
    };
    add(situation.subMenuOpen, subMenuOpen);
    add(situation.atFirstOption, atFirstOption);
    add(situation.atLastOption, atLastOption);
    add(event.searchFieldFocused, searchFocused);
    add(situation.queryEmpty, queryEmpty);
    add(situation.atFirstCard, atFirstCard);
    add(event.command, command);
    add(event.isRepeat, repeat);
    return facts;
}

} // namespace

std::optional<QList<ClipboardKeyModel::Command>>
ClipboardKeyModel::commandsFor(const ClipboardKeyEvent& event, const Situation& situation) {
    const unsigned facts = factsOf(event, situation);
    for (const Row& row : kRows) {
        // A row is skipped on a different key, on any required bit missing from facts, or on any
        // excluded bit present.
        if ((row.key && *row.key != event.key) || (facts & row.with) != row.with ||
            (facts & row.without) != 0)
            continue;
        // The first match decides even when it passes the key on; no later row is tried.
        if (!row.taken)
            return std::nullopt;
        return row.commands;
    }
    // Reached by a key no row covers, such as other while the list has focus and the key is not
    // repeated.
    return std::nullopt;
}

} // namespace zorvik
