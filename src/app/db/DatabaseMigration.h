#pragma once

namespace SQLite {
class Database;
}

namespace zorvik {

// Brings a database file to the current schema version (user_version). The steps run in one
// IMMEDIATE transaction that re-reads the stored version under the write lock, so another
// connection migrating the same file at the same time waits and then finds nothing to do, and
// a failed step leaves the file at its old version.
class DatabaseMigration {
public:
    static void run(SQLite::Database& database);
    static int storedVersion(SQLite::Database& database);

private:
    static void createAll(SQLite::Database& database);
    static void upgrade(SQLite::Database& database, int from);
};

} // namespace zorvik
