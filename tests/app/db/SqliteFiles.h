#pragma once

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorvik::test {

// Database files made and inspected the way a user or an older release would, outside the
// AppDatabase under test.
class SqliteFiles {
public:
    // Runs a script of tests/fixtures/db through the sqlite3 command-line tool into `path`.
    static bool build(const QString& script, const QString& path) {
        QProcess sqlite;
        sqlite.setWorkingDirectory(QStringLiteral(ZORVIK_FIXTURES_DIR "/db"));
        sqlite.start(QStringLiteral("sqlite3"), {path, QStringLiteral(".read ") + script});
        return sqlite.waitForFinished(10000) && sqlite.exitStatus() == QProcess::NormalExit &&
               sqlite.exitCode() == 0 && sqlite.readAllStandardError().isEmpty();
    }

    // Every row of the query, each column as text; NULL reads as "NULL".
    static std::vector<QStringList> rows(const QString& path, const QString& sql) {
        SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE, 5000);
        SQLite::Statement statement(database, sql.toStdString());
        std::vector<QStringList> result;
        while (statement.executeStep()) {
            QStringList row;
            for (int i = 0; i < statement.getColumnCount(); ++i) {
                const SQLite::Column column = statement.getColumn(i);
                row << (column.isNull() ? QStringLiteral("NULL")
                                        : QString::fromStdString(column.getString()));
            }
            result.push_back(row);
        }
        return result;
    }

    static void exec(const QString& path, const QString& sql) {
        SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE, 5000);
        database.exec(sql.toStdString());
    }

    // "name type notnull pk" of every column, in table order.
    static QStringList columns(const QString& path, const QString& table) {
        QStringList result;
        for (const QStringList& row :
             rows(path, QStringLiteral("SELECT name, type, \"notnull\", pk FROM "
                                       "pragma_table_info('%1')")
                            .arg(table)))
            result << row.join(' ');
        return result;
    }
};

} // namespace zorvik::test
