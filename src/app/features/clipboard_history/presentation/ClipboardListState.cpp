/*
 * Holds the panel's list state: the full history, the search query, the selected row, and which
 * entry's sub-menu is open at which option row. Each change of the history or the query re-runs
 * the filter use case and pushes the result into the filtered model, whose rows the selection
 * indexes. The open sub-menu is pinned by both its row and its entry's id. A re-listing that puts
 * another entry in that row therefore closes it.
 */
#include "app/features/clipboard_history/presentation/ClipboardListState.h"

#include "app/features/clipboard_history/domain/ClipboardSubAction.h"
#include "app/features/clipboard_history/domain/FilterClipboardEntries.h"

#include <algorithm>

namespace zorvik {

ClipboardListState::ClipboardListState(std::shared_ptr<FilterClipboardEntries> filter, Clock& clock)
    : filter_(std::move(filter)), filteredModel_(clock) {}

std::optional<ClipboardEntry> ClipboardListState::selectedEntry() const {
    const QList<ClipboardEntry>& list = filtered();
    if (list.isEmpty())
        return std::nullopt;
    // A stale selection past the end still yields the last entry: selected 7 with 3 entries gives
    // entry 2.
    return list[std::clamp(selectedIndex_, 0, int(list.size()) - 1)];
}

bool ClipboardListState::isSubMenuAtLastOption() const {
    const auto entry = selectedEntry();
    // With no entry it counts as the last option; for a kind with 3 actions, the last option is
    // index 2.
    return !entry || subMenuIndex_ >= clipboardSubActionsFor(entry->kind).size() - 1;
}

bool ClipboardListState::isSubMenuOnAnotherEntry() const {
    const auto entry = selectedEntry();
    // Only while a sub-menu is open: true when the selected entry's id is not the one the sub-menu
    // was opened on.
    return subMenuEntryIndex_ && entry && entry->id != subMenuEntryId_;
}

void ClipboardListState::setEntries(QList<ClipboardEntry> entries) {
    entries_ = std::move(entries);
    refilter();
    if (!subMenuEntryIndex_)
        return;
    const QList<ClipboardEntry>& list = filtered();
    const int index = *subMenuEntryIndex_;
    // Closes the sub-menu if its row fell off the filtered list or now holds a different entry.
    if (index >= list.size() || list[index].id != subMenuEntryId_)
        closeSubMenu();
}

void ClipboardListState::setSearchQuery(const QString& query) {
    if (query != searchQuery_) {
        searchQuery_ = query;
        emit searchQueryChanged();
    }
    // These steps run even when the query did not change, so setting the same query still closes
    // the sub-menu and selects row 0.
    closeSubMenu(); // the selection moves: the open sub-menu belonged to another entry
    select(0);
    refilter();
}

void ClipboardListState::refilter() {
    filteredModel_.setEntries(filter_->call(entries_, searchQuery_));
}

void ClipboardListState::select(int index) {
    // No signal when the index is unchanged.
    if (index == selectedIndex_)
        return;
    selectedIndex_ = index;
    emit selectedIndexChanged();
}

void ClipboardListState::selectNext() {
    const qsizetype count = filteredModel_.count();
    // At the last row, or in an empty list, the selection stays where it is.
    if (count > 0 && selectedIndex_ < count - 1)
        select(selectedIndex_ + 1);
}

void ClipboardListState::selectPrevious() {
    if (selectedIndex_ > 0)
        select(selectedIndex_ - 1);
}

void ClipboardListState::selectFirstVisible() {
    // std::max keeps the upper bound at least 0, so clamp gets a valid range on an empty list.
    // Example: first visible 5 with 3 rows selects 2.
    select(std::clamp(firstFullyVisibleIndex_, 0, std::max(0, filteredModel_.count() - 1)));
}

void ClipboardListState::keepSelectionInRange() {
    const int count = filteredModel_.count();
    // An empty list parks the selection at 0.
    if (count == 0)
        select(0);
    else if (selectedIndex_ >= count)
        select(count - 1);
}

void ClipboardListState::openSubMenu() {
    // Opens on option 0 of the selected entry, pinned by both its row and its id.
    if (const auto entry = selectedEntry())
        setSubMenu(selectedIndex_, entry->id, 0);
}

void ClipboardListState::closeSubMenu() {
    setSubMenu(std::nullopt, std::nullopt, 0);
}

void ClipboardListState::subMenuNext() {
    const auto entry = selectedEntry();
    if (entry && subMenuIndex_ < clipboardSubActionsFor(entry->kind).size() - 1)
        setSubMenu(subMenuEntryIndex_, subMenuEntryId_, subMenuIndex_ + 1);
}

void ClipboardListState::subMenuPrevious() {
    if (subMenuIndex_ > 0)
        setSubMenu(subMenuEntryIndex_, subMenuEntryId_, subMenuIndex_ - 1);
}

void ClipboardListState::setSubMenu(std::optional<int> entryIndex, std::optional<qint64> entryId,
                                    int row) {
    // Signals only the parts that changed; a change of the entry id alone emits nothing.
    const bool entryChanged = entryIndex != subMenuEntryIndex_;
    const bool rowChanged = row != subMenuIndex_;
    subMenuEntryIndex_ = entryIndex;
    subMenuEntryId_ = entryId;
    subMenuIndex_ = row;
    if (entryChanged)
        emit subMenuEntryIndexChanged();
    if (rowChanged)
        emit subMenuIndexChanged();
}

} // namespace zorvik
