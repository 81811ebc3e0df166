#pragma once

#include <QAbstractListModel>

namespace zorvik {

// The shortcuts overlay's three tabs: their titles and icons.
class ShortcutTabsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TitleRole = Qt::UserRole + 1, IconRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zorvik
