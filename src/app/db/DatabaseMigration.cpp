/*
 * Brings the file's user_version up to AppDatabase::schemaVersion. A new file (version 0) gets
 * every table created at once, and an older one gets only the steps above its stored version. The
 * new version number is written inside the same transaction as the steps, so it becomes visible
 * only when they all commit.
 */
#include "app/db/DatabaseMigration.h"

#include "app/db/AppDatabase.h"
#include "app/db/ClipboardEntriesTable.h"
#include "app/db/NotesTable.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <string>

namespace zorvik {

void DatabaseMigration::run(SQLite::Database& database) {
    // This check runs without the lock, so a file that is up to date or newer returns without
    // taking the write lock. A newer file is left as it is.
    if (storedVersion(database) >= AppDatabase::schemaVersion)
        return;
    SQLite::Transaction transaction(database, SQLite::TransactionBehavior::IMMEDIATE);
    const int from = storedVersion(database);
    if (from >= AppDatabase::schemaVersion)
        return; // another connection migrated it while this one waited for the lock
    if (from == 0)
        createAll(database);
    else
        upgrade(database, from);
    database.exec("PRAGMA user_version = " + std::to_string(AppDatabase::schemaVersion));
    transaction.commit();
}

int DatabaseMigration::storedVersion(SQLite::Database& database) {
    return database.execAndGet("PRAGMA user_version").getInt();
}

void DatabaseMigration::createAll(SQLite::Database& database) {
    database.exec(NotesTable::kCreateSql);
    database.exec(ClipboardEntriesTable::kCreateSql);
}

void DatabaseMigration::upgrade(SQLite::Database& database, int from) {
    // Each step applies to every version below its own, in order. For example, a file at version 2
    // skips the raw column, gets the clipboard table, and then gets the text sizes.
    if (from < 2)
        database.exec("ALTER TABLE notes ADD COLUMN raw TEXT NULL");
    if (from < 3)
        database.exec(ClipboardEntriesTable::kCreateSql);
    // Version 4 changed neither table.
    if (from < 5)
        database.exec(ClipboardEntriesTable::kTextSizesSql);
}

} // namespace zorvik
