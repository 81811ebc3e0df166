#pragma once

#include "app/features/settings/domain/HotkeyRowState.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

namespace zorvik {

// The rows of the settings' hot-key list, for the drawer's delegates.
class HotkeyRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the settings controller")
public:
    enum Role {
        HotkeyIdRole = Qt::UserRole + 1,
        LabelRole,
        DisplayRole,
        IsDefaultRole,
        StateRole,     // "idle", "recording", "saving", "error"
        ErrorTextRole, // the red line of a refused combination, or empty
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<HotkeyRowState>& rows() const { return rows_; }
    void setRows(QList<HotkeyRowState> rows);
    void replace(qsizetype index, const HotkeyRowState& row);

    static QString errorText(HotkeySetErrorCode code);

private:
    QList<HotkeyRowState> rows_;
};

} // namespace zorvik
