#include "SqliteFiles.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/MissingColumnException.h"
#include "support/FutureWait.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::SqliteFiles;

class NotesTableTest : public testing::Test {
protected:
    template <typename T> T await(QFuture<T> future) {
        EXPECT_TRUE(test::waitFor(future));
        return future.result();
    }

    qint64 insert(const db::NotesCompanion& values) {
        return await(
            database.write([values](DatabaseConnection& c) { return c.notes().insert(values); },
                           DatabaseTable::Notes));
    }

    std::vector<db::Note> selectAll() {
        return await(database.read([](DatabaseConnection& c) { return c.notes().selectAll(); }));
    }

    QTemporaryDir dir;
    QString path = dir.filePath("notes.sqlite");
    AppDatabase database{path};
};

TEST_F(NotesTableTest, InsertedNoteReadsBackWithWholeSeconds) {
    const QDateTime created(QDate(2024, 1, 1), QTime(12, 0, 0, 750));
    const qint64 id = insert(db::NotesCompanion::insert("Title", "Body", QStringList{"a", "b"},
                                                        QString("# Title\nBody"), created));
    EXPECT_GE(id, 1);
    const db::Note expected{id,
                            "Title",
                            "Body",
                            QStringList{"a", "b"},
                            QByteArray("# Title\nBody"),
                            QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0))};
    ASSERT_EQ(selectAll(), std::vector<db::Note>{expected});
    EXPECT_EQ(qHash(selectAll().at(0)), qHash(expected));
}

TEST_F(NotesTableTest, NullTagsAndEmptyTagsAreStoredApart) {
    insert(db::NotesCompanion::insert("null tags", "", std::nullopt, std::nullopt, std::nullopt));
    insert(db::NotesCompanion::insert("empty tags", "", QStringList{}, std::nullopt, std::nullopt));
    EXPECT_EQ(SqliteFiles::rows(path, "SELECT tags IS NULL, quote(tags) FROM notes ORDER BY id"),
              (std::vector<QStringList>{{"1", "NULL"}, {"0", "'[]'"}}));
    const std::vector<db::Note> notes = selectAll();
    EXPECT_EQ(notes.at(0).tags, std::nullopt);
    EXPECT_EQ(notes.at(1).tags, QStringList{});
}

// A list holds every note: notes with the same tags hold one list between them, not a copy each.
TEST_F(NotesTableTest, RowsWithTheSameTagsShareOneList) {
    for (const char* title : {"a", "b", "c"})
        insert(db::NotesCompanion::insert(title, "", QStringList{"work", "home"}, std::nullopt,
                                          std::nullopt));
    insert(db::NotesCompanion::insert("d", "", QStringList{"home"}, std::nullopt, std::nullopt));
    const std::vector<db::Note> notes = selectAll();
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes.at(0).tags, (QStringList{"work", "home"}));
    EXPECT_TRUE(notes.at(0).tags->isSharedWith(*notes.at(1).tags));
    EXPECT_TRUE(notes.at(0).tags->isSharedWith(*notes.at(2).tags));
    EXPECT_EQ(notes.at(3).tags, QStringList{"home"});
}

TEST_F(NotesTableTest, UnreadableTagsHideOnlyTheirOwnRow) {
    for (const char* title : {"good", "not json", "object", "good too"})
        insert(db::NotesCompanion::insert(title, "", QStringList{"t"}, std::nullopt, std::nullopt));
    SqliteFiles::exec(path, "UPDATE notes SET tags = 'not json' WHERE title = 'not json'");
    SqliteFiles::exec(path, "UPDATE notes SET tags = '{\"a\":1}' WHERE title = 'object'");

    QStringList logged;
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { *sink << message; });
    const std::vector<db::Note> notes = selectAll();
    qInstallMessageHandler(previous);

    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes.at(0).tags, QStringList{"t"});
    EXPECT_EQ(notes.at(1).tags, std::nullopt);
    EXPECT_EQ(notes.at(2).tags, std::nullopt);
    EXPECT_EQ(notes.at(3).tags, QStringList{"t"});
    EXPECT_EQ(logged.filter("read without tags").size(), 2) << logged.join('\n').toStdString();
}

TEST_F(NotesTableTest, UpdateAndDeleteReportChangedRowsAndNeverRecreate) {
    const qint64 id = insert(db::NotesCompanion::insert("old", "old body", QStringList{"x"},
                                                        QString("raw"), std::nullopt));
    db::NotesCompanion replacement =
        db::NotesCompanion::insert("new", "new body", std::nullopt, std::nullopt, std::nullopt);
    auto update = [&](qint64 target) {
        return await(database.write(
            [target, replacement](DatabaseConnection& c) {
                return c.notes().updateById(target, replacement);
            },
            DatabaseTable::Notes));
    };
    auto remove = [&](qint64 target) {
        return await(
            database.write([target](DatabaseConnection& c) { return c.notes().deleteById(target); },
                           DatabaseTable::Notes));
    };

    EXPECT_EQ(update(id), 1);
    EXPECT_EQ(selectAll(), (std::vector<db::Note>{
                               {id, "new", "new body", std::nullopt, std::nullopt, std::nullopt}}));
    EXPECT_EQ(remove(id), 1);
    EXPECT_EQ(remove(id), 0);
    EXPECT_EQ(update(id), 0);
    EXPECT_TRUE(selectAll().empty());
}

TEST_F(NotesTableTest, InsertWithoutARequiredColumnStoresNothing) {
    struct Case {
        const char* column;
        db::NotesCompanion values;
    };
    db::NotesCompanion withoutTitle;
    withoutTitle.body = QString("body");
    db::NotesCompanion withoutBody;
    withoutBody.title = QString("title");
    for (const Case& c : {Case{"title", withoutTitle}, Case{"body", withoutBody}}) {
        auto inserted = database.write(
            [values = c.values](DatabaseConnection& conn) { return conn.notes().insert(values); },
            DatabaseTable::Notes);
        ASSERT_TRUE(test::waitFor(inserted));
        try {
            inserted.waitForFinished();
            ADD_FAILURE() << "inserted without " << c.column;
        } catch (const MissingColumnException& e) {
            EXPECT_EQ(e.column(), c.column);
            EXPECT_EQ(e.table(), "notes");
        }
    }
    EXPECT_TRUE(selectAll().empty());
}

} // namespace
} // namespace zorvik
