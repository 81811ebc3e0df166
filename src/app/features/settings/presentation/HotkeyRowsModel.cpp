#include "app/features/settings/presentation/HotkeyRowsModel.h"

namespace zorvik {

int HotkeyRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QString HotkeyRowsModel::errorText(HotkeySetErrorCode code) {
    switch (code) {
    case HotkeySetErrorCode::duplicate:
        return QStringLiteral("Already used by another shortcut");
    case HotkeySetErrorCode::invalid:
        return QStringLiteral("Needs at least one of ⌘ ⌃ ⌥ (Shift alone isn't enough)");
    case HotkeySetErrorCode::registrationFailed:
        return QStringLiteral("The desktop couldn't register this shortcut");
    }
    return {};
}

QVariant HotkeyRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const HotkeyRowState& row = rows_[index.row()];
    switch (role) {
    case HotkeyIdRole:
        return row.hotkey.id;
    case LabelRole:
        return row.hotkey.label();
    case DisplayRole:
        return row.hotkey.display;
    case IsDefaultRole:
        return row.hotkey.isDefault;
    case StateRole:
        return QString::fromLatin1(hotkeyRecordingStateName(row.state));
    case ErrorTextRole:
        return row.state == HotkeyRecordingState::error && row.errorCode ? errorText(*row.errorCode)
                                                                         : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> HotkeyRowsModel::roleNames() const {
    return {{HotkeyIdRole, "hotkeyId"},   {LabelRole, "label"},    {DisplayRole, "comboDisplay"},
            {IsDefaultRole, "isDefault"}, {StateRole, "rowState"}, {ErrorTextRole, "errorText"}};
}

void HotkeyRowsModel::setRows(QList<HotkeyRowState> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void HotkeyRowsModel::replace(qsizetype index, const HotkeyRowState& row) {
    if (rows_[index] == row)
        return;
    rows_[index] = row;
    const QModelIndex changed = this->index(int(index));
    emit dataChanged(changed, changed);
}

} // namespace zorvik
