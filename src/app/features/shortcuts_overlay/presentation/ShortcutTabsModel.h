/*
 * Declares a read-only list model of the overlay's tabs, with a title role and an icon role for
 * each row.
 */
#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>

namespace zorvik {

// The shortcuts overlay's three tabs: their titles and icons.
class ShortcutTabsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the shortcuts overlay's state")
public:
    // The roles start above Qt::UserRole so they cannot clash with Qt's built-in roles.
    enum Role { TitleRole = Qt::UserRole + 1, IconRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zorvik
