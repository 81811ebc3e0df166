#pragma once

#include <QMetaType>
#include <QSet>

namespace zorvik {

// The rows of one table that a committed write touched, by rowid: those inserted or updated, and
// those deleted. A row written and then deleted in the same write counts as deleted only.
struct RowChanges {
    QSet<qint64> written;
    QSet<qint64> deleted;

    void write(qint64 id) {
        deleted.remove(id);
        written.insert(id);
    }
    void remove(qint64 id) {
        written.remove(id);
        deleted.insert(id);
    }
    bool isEmpty() const { return written.isEmpty() && deleted.isEmpty(); }

    bool operator==(const RowChanges&) const = default;
};

} // namespace zorvik

Q_DECLARE_METATYPE(zorvik::RowChanges)
