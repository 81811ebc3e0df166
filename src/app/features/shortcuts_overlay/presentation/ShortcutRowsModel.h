#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QStringList>

namespace zorvik {

// Shortcut rows as the overlay shows them: the selected tab's rows, section by section, or the
// footer's. Each row carries the keys it shows, the user's own where they differ.
class ShortcutRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the shortcuts overlay's state")
public:
    struct Row {
        QString sectionTitle; // empty for a section without title and for footer rows
        bool opensSection = false;
        QStringList keys;
        QString label;
        bool isSyntax = false;

        bool operator==(const Row&) const = default;
    };

    enum Role {
        SectionTitleRole = Qt::UserRole + 1,
        OpensSectionRole, // the first row of its section: the title (or a gap) goes above it
        KeysRole,
        LabelRole,
        IsSyntaxRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Row>& rows() const { return rows_; }
    void setRows(QList<Row> rows);

private:
    QList<Row> rows_;
};

} // namespace zorvik
