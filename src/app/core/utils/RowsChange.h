#pragma once

#include <QList>

#include <functional>

namespace zorvik {

// What changed in a list of rows kept in ascending id order: either the whole list, or the rows
// written since (added or updated, found by id) and the ids of the rows removed.
template <typename Row> struct RowsChange {
    bool whole = false;
    QList<Row> rows;
    QList<qint64> removed;

    // Row for row into another layer's type.
    template <typename Convert> auto mapped(Convert convert) const {
        RowsChange<std::decay_t<decltype(std::invoke(convert, rows.first()))>> out{
            whole, {}, removed};
        out.rows.reserve(rows.size());
        for (const Row& row : rows)
            out.rows.append(std::invoke(convert, row));
        return out;
    }

    bool operator==(const RowsChange&) const = default;
};

} // namespace zorvik
