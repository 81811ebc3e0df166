#pragma once

#include "app/db/DatabaseException.h"

namespace zorvik {

// An insert left out a column that every row must have; nothing was stored.
class MissingColumnException : public DatabaseException {
public:
    MissingColumnException(const QString& table, const QString& column)
        : DatabaseException(QStringLiteral("Missing required column \"%1\" in insert into \"%2\"")
                                .arg(column, table)),
          table_(table), column_(column) {}

    const QString& table() const { return table_; }
    const QString& column() const { return column_; }

    void raise() const override { throw *this; }
    MissingColumnException* clone() const override { return new MissingColumnException(*this); }

private:
    QString table_;
    QString column_;
};

} // namespace zorvik
