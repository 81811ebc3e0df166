#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/MissingColumnException.h"
#include "channel/ClipboardEventFormatException.h"
#include "support/FutureWait.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

const QDateTime kNoon(QDate(2024, 1, 1), QTime(12, 0, 0));

db::ClipboardEntriesCompanion entry(const QString& text, const QDateTime& copiedAt) {
    db::ClipboardEntriesCompanion values;
    values.type = QString("text");
    values.textContent = text;
    values.sourceAppName = QString("Editor");
    values.sourceAppBundleId = QString("org.example.editor");
    values.contentHash = "hash-" + text;
    values.copiedAt = copiedAt;
    return values;
}

class ClipboardEntriesTableTest : public testing::Test {
protected:
    template <typename Work> auto write(Work work) {
        auto future = database.write(std::move(work), DatabaseTable::ClipboardEntries);
        EXPECT_TRUE(test::waitFor(future));
        return future;
    }
    template <typename Work> auto read(Work work) {
        auto future = database.read(std::move(work));
        EXPECT_TRUE(test::waitFor(future));
        return future.result();
    }

    // Inserts one entry per text, in order, and returns their ids.
    std::vector<qint64> insertAll(const std::vector<std::pair<QString, QDateTime>>& entries) {
        return write([entries](DatabaseConnection& c) {
                   std::vector<qint64> ids;
                   for (const auto& [text, copiedAt] : entries)
                       ids.push_back(c.clipboardEntries().insert(entry(text, copiedAt)));
                   return ids;
               })
            .result();
    }

    QStringList texts(const std::vector<ClipboardEntry>& entries) {
        QStringList result;
        for (const ClipboardEntry& e : entries)
            result << e.text.value_or("NULL");
        return result;
    }

    QTemporaryDir dir;
    AppDatabase database{dir.filePath("clipboard.sqlite")};
};

TEST_F(ClipboardEntriesTableTest, EveryColumnRoundTrips) {
    db::ClipboardEntriesCompanion values = entry("ignored", kNoon.addMSecs(999));
    values.type = QString("image");
    values.textContent = std::nullopt;
    values.filePath = QString("/tmp/file");
    values.imageBlobPath = QString("/blobs/1.png");
    values.thumbnailPath = QString("/blobs/1-thumb.png");
    values.byteSize = qint64(5'000'000'000);
    values.width = qint64(640);
    values.height = qint64(480);
    values.sourceAppIconPath = QString("/icons/editor.png");
    const qint64 id = write([values](DatabaseConnection& c) {
                          return c.clipboardEntries().insert(values);
                      }).result();
    const ClipboardEntry expected{id,
                                  ClipboardEntryKind::image,
                                  std::nullopt,
                                  QString("/blobs/1.png"),
                                  QString("/blobs/1-thumb.png"),
                                  QString("/tmp/file"),
                                  5'000'000'000,
                                  640,
                                  480,
                                  "Editor",
                                  "org.example.editor",
                                  QString("/icons/editor.png"),
                                  "hash-ignored",
                                  kNoon};
    const auto rows = read([](DatabaseConnection& c) {
        return c.clipboardEntries().select(ClipboardEntriesTable::Order::NewestFirst);
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().id, id);
    EXPECT_EQ(rows.front(), expected);
}

TEST_F(ClipboardEntriesTableTest, ARowOfAKindNoEntryHasFailsTheRead) {
    insertAll({{"fine", kNoon}});
    db::ClipboardEntriesCompanion values = entry("odd", kNoon);
    values.type = QString("sticker");
    write([values](DatabaseConnection& c) { return c.clipboardEntries().insert(values); });
    EXPECT_THROW(read([](DatabaseConnection& c) {
                     return c.clipboardEntries().select(ClipboardEntriesTable::Order::NewestFirst);
                 }),
                 ClipboardEventFormatException);
}

TEST_F(ClipboardEntriesTableTest, OrdersByCopiedAtThenId) {
    insertAll(
        {{"b", kNoon}, {"old", kNoon.addSecs(-60)}, {"c", kNoon}, {"new", kNoon.addSecs(60)}});
    using Order = ClipboardEntriesTable::Order;
    struct Case {
        Order order;
        std::optional<qint64> limit;
        QStringList expected;
    };
    const Case cases[] = {
        {Order::NewestFirst, std::nullopt, {"new", "c", "b", "old"}},
        {Order::OldestFirst, std::nullopt, {"old", "b", "c", "new"}},
        {Order::NewestFirst, 2, {"new", "c"}},
        {Order::OldestFirst, 1, {"old"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts(read([c](DatabaseConnection& conn) {
                      return conn.clipboardEntries().select(c.order, c.limit);
                  })),
                  c.expected);
    }
    EXPECT_EQ(read([](DatabaseConnection& c) { return c.clipboardEntries().count(); }), 4);
}

TEST_F(ClipboardEntriesTableTest, CopiedBeforeIsStrictlyBefore) {
    insertAll({{"older", kNoon.addSecs(-1)}, {"at", kNoon}, {"later", kNoon.addSecs(1)}});
    EXPECT_EQ(texts(read([](DatabaseConnection& c) {
                  return c.clipboardEntries().selectCopiedBefore(kNoon);
              })),
              QStringList{"older"});
}

TEST_F(ClipboardEntriesTableTest, DeletesByIdAndByIds) {
    const std::vector<qint64> ids =
        insertAll({{"a", kNoon}, {"b", kNoon}, {"c", kNoon}, {"d", kNoon}});
    auto deleted = [this](std::vector<qint64> targets) {
        return write([targets](DatabaseConnection& c) {
                   return c.clipboardEntries().deleteByIds(targets);
               })
            .result();
    };
    EXPECT_EQ(deleted({}), 0);
    EXPECT_EQ(deleted({ids[0], ids[2], 999}), 2);
    EXPECT_EQ(write([id = ids[1]](DatabaseConnection& c) {
                  return c.clipboardEntries().deleteById(id);
              }).result(),
              1);
    EXPECT_EQ(texts(read([](DatabaseConnection& c) {
                  return c.clipboardEntries().select(ClipboardEntriesTable::Order::NewestFirst);
              })),
              QStringList{"d"});
}

TEST_F(ClipboardEntriesTableTest, InsertWithoutARequiredColumnFailsAndStoresNothing) {
    using Companion = db::ClipboardEntriesCompanion;
    struct Case {
        const char* column;
        void (*drop)(Companion&);
    };
    const Case cases[] = {
        {"content_hash", [](Companion& v) { v.contentHash = {}; }},
        {"type", [](Companion& v) { v.type = {}; }},
        {"source_app_name", [](Companion& v) { v.sourceAppName = {}; }},
        {"source_app_bundle_id", [](Companion& v) { v.sourceAppBundleId = {}; }},
        {"copied_at", [](Companion& v) { v.copiedAt = {}; }},
    };
    for (const Case& c : cases) {
        Companion values = entry("x", kNoon);
        c.drop(values);
        for (bool orIgnore : {false, true}) {
            auto inserted = database.write(
                [values, orIgnore](DatabaseConnection& conn) {
                    auto& table = conn.clipboardEntries();
                    return orIgnore ? table.insertOrIgnore(values).value_or(0)
                                    : table.insert(values);
                },
                DatabaseTable::ClipboardEntries);
            ASSERT_TRUE(test::waitFor(inserted));
            try {
                inserted.waitForFinished();
                ADD_FAILURE() << "inserted without " << c.column;
            } catch (const MissingColumnException& e) {
                EXPECT_EQ(e.column(), c.column);
                EXPECT_TRUE(e.message().contains(c.column));
            }
        }
    }
    EXPECT_EQ(read([](DatabaseConnection& c) { return c.clipboardEntries().count(); }), 0);
}

} // namespace
} // namespace zorvik
