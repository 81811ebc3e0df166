#pragma once

#include "app/features/clipboard_history/presentation/ClipboardEntryListModel.h"
#include "channel/ClipboardEntry.h"
#include "ground/async/Clock.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace zorvik {

class FilterClipboardEntries;

// What the clipboard panel shows: every entry, the query and the entries it keeps, the selected
// card and the sub-menu open on it. An open sub-menu belongs to one entry: when the list moves
// under it, it closes.
class ClipboardListState : public QObject {
    Q_OBJECT
public:
    ClipboardListState(std::shared_ptr<FilterClipboardEntries> filter,
                       Clock& clock = Clock::system());

    const QList<ClipboardEntry>& entries() const { return entries_; }
    const QList<ClipboardEntry>& filtered() const { return filteredModel_.entries(); }
    ClipboardEntryListModel* filteredEntries() { return &filteredModel_; }
    const QString& searchQuery() const { return searchQuery_; }
    int selectedIndex() const { return selectedIndex_; }
    std::optional<ClipboardEntry> selectedEntry() const;

    std::optional<int> subMenuEntryIndex() const { return subMenuEntryIndex_; }
    int subMenuIndex() const { return subMenuIndex_; }
    bool isSubMenuOpen() const { return subMenuEntryIndex_.has_value(); }
    bool isSubMenuAtFirstOption() const { return subMenuIndex_ < 1; }
    bool isSubMenuAtLastOption() const;
    // A sub-menu is open, but on an entry that is no longer the selected one.
    bool isSubMenuOnAnotherEntry() const;

    // A new listing: filtered again, and the sub-menu closed unless its entry kept its place.
    void setEntries(QList<ClipboardEntry> entries);
    // Closes the sub-menu and selects the first card: the selection moves.
    void setSearchQuery(const QString& query);
    void select(int index);
    void selectNext();
    void selectPrevious();
    // The card the screen shows whole at the top; it keeps this up to date as the list scrolls.
    void setFirstFullyVisibleIndex(int index) { firstFullyVisibleIndex_ = index; }
    void selectFirstVisible();
    // After a removal: the selection stays on its position, or on the last card.
    void keepSelectionInRange();

    void openSubMenu();
    void closeSubMenu();
    void subMenuNext();
    void subMenuPrevious();

signals:
    void searchQueryChanged();
    void selectedIndexChanged();
    void subMenuEntryIndexChanged();
    void subMenuIndexChanged();

private:
    void refilter();
    void setSubMenu(std::optional<int> entryIndex, std::optional<qint64> entryId, int row);

    std::shared_ptr<FilterClipboardEntries> filter_;
    ClipboardEntryListModel filteredModel_;
    QList<ClipboardEntry> entries_;
    QString searchQuery_;
    int selectedIndex_ = 0;
    int firstFullyVisibleIndex_ = 0;
    std::optional<int> subMenuEntryIndex_;
    std::optional<qint64> subMenuEntryId_; // the entry the open sub-menu belongs to
    int subMenuIndex_ = 0;
};

} // namespace zorvik
