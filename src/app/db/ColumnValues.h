#pragma once

#include "app/db/ColumnValue.h"
#include "app/db/SqlValue.h"

#include <QString>

#include <vector>

namespace SQLite {
class Statement;
}

namespace zorvik {

// The present columns of a values bundle, turned into the SQL of an insert or an update and its
// bound parameters. Column and table names come from the table classes, never from input.
class ColumnValues {
public:
    explicit ColumnValues(const char* table) : table_(table) {}

    template <typename T> void add(const char* column, const db::ColumnValue<T>& value) {
        if (value.isPresent())
            columns_.push_back({column, toSqlValue(value.value())});
    }

    // Throws MissingColumnException when the column was not added.
    void require(const char* column) const;
    bool isEmpty() const { return columns_.empty(); }

    QString insertSql(bool orIgnore = false) const;
    // "UPDATE ... SET ... WHERE id = ?"; the id is the last parameter.
    QString updateByIdSql() const;
    // Binds the values from parameter 1 on; returns the next free parameter index.
    int bind(SQLite::Statement& statement) const;

private:
    struct Column {
        const char* name;
        SqlValue value;
    };

    const char* table_;
    std::vector<Column> columns_;
};

} // namespace zorvik
