/*
 * Exposes overlay rows to QML as a flat list model, with one role per Row field and the role names
 * set in roleNames. setRows replaces the whole list under a model reset, and does nothing when the
 * new list equals the old one.
 */
#include "app/features/shortcuts_overlay/presentation/ShortcutRowsModel.h"

namespace zorvik {

int ShortcutRowsModel::rowCount(const QModelIndex& parent) const {
    // In a flat list only the invalid root index has children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ShortcutRowsModel::data(const QModelIndex& index, int role) const {
    // Rows past the end and unknown roles give an empty QVariant.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& row = rows_[index.row()];
    switch (role) {
    case SectionTitleRole:
        return row.sectionTitle;
    case OpensSectionRole:
        return row.opensSection;
    case KeysRole:
        return row.keys;
    case LabelRole:
        return row.label;
    case IsSyntaxRole:
        return row.isSyntax;
    default:
        return {};
    }
}

QHash<int, QByteArray> ShortcutRowsModel::roleNames() const {
    return {{SectionTitleRole, "sectionTitle"},
            {OpensSectionRole, "opensSection"},
            {KeysRole, "keys"},
            {LabelRole, "label"},
            {IsSyntaxRole, "isSyntax"}};
}

void ShortcutRowsModel::setRows(QList<Row> rows) {
    // When the rows are equal the reset is skipped, so a refresh that changed nothing does not
    // make views rebuild their delegates.
    if (rows == rows_)
        return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

} // namespace zorvik
