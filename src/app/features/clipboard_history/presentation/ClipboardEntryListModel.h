#pragma once

#include "channel/ClipboardEntry.h"
#include "ground/async/Clock.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QQmlEngine>

namespace zorvik {

// The entries the clipboard panel lists (the filtered ones), one row each, with what a card
// shows as roles.
class ClipboardEntryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the clipboard history controller owns its list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        TextRole,
        ImageUrlRole,
        HasImageRole,
        FileNameRole,
        SourceIconUrlRole,
        IsUniversalRole,
        MetaLineRole,
        ActionsRole,
    };

    explicit ClipboardEntryListModel(Clock& clock = Clock::system(), QObject* parent = nullptr);

    void setEntries(QList<ClipboardEntry> entries);
    const QList<ClipboardEntry>& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    bool update(const QList<ClipboardEntry>& entries);

    QList<ClipboardEntry> entries_;
    Clock& clock_;
    QDateTime listedAt_; // one "now" for every card of a listing
};

} // namespace zorvik
