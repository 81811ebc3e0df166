#pragma once

#include <QFlags>

namespace zorvik {

// The tables of the App's database; a write names the ones it touches so that the live queries
// reading them run again.
enum class DatabaseTable : unsigned {
    Notes = 0x1,
    ClipboardEntries = 0x2,
};
Q_DECLARE_FLAGS(DatabaseTables, DatabaseTable)
Q_DECLARE_OPERATORS_FOR_FLAGS(DatabaseTables)

} // namespace zorvik
