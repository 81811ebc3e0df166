/*
 * Reads the overlay's tabs straight from the static ShortcutsContent::tabs(), so the model keeps
 * no rows of its own and its content never changes.
 */
#include "app/features/shortcuts_overlay/presentation/ShortcutTabsModel.h"

#include "app/features/shortcuts_overlay/presentation/ShortcutsContent.h"

namespace zorvik {

int ShortcutTabsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ShortcutsContent::tabs().size());
}

QVariant ShortcutTabsModel::data(const QModelIndex& index, int role) const {
    // The bound check uses the same static list that data reads from.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ShortcutTab& tab = ShortcutsContent::tabs().at(index.row());
    switch (role) {
    case TitleRole:
        return tab.title;
    case IconRole:
        return tab.icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> ShortcutTabsModel::roleNames() const {
    // QML sees the roles as tabTitle and tabIcon.
    return {{TitleRole, "tabTitle"}, {IconRole, "tabIcon"}};
}

} // namespace zorvik
