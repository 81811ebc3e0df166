/*
 * Tests NoteModel's conversions: into the insert bundle for the notes table, and between table
 * rows, the model and the Note entity. The second half of the first test passes a ManualClock set
 * to a known time, so that a note without a creation time must get exactly that time.
 */
#include "app/features/notes/data/models/NoteModel.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

using namespace zorvik;

TEST(NoteModelTest, TheInsertBundleLeavesTheIdOutAndFillsAMissingCreationTimeWithNow) {
    const QDateTime given(QDate(2023, 3, 14), QTime(9, 5));
    // The id 7 must not reach the insert, and the raw bytes are handed on as QString text.
    const NoteModel dated{7, "T", "C", QStringList{"a"}, QByteArray("raw"), given};
    EXPECT_EQ(dated.toCompanion(),
              db::NotesCompanion::insert("T", "C", QStringList{"a"}, QString("raw"), given));

    test::ManualClock clock;
    clock.setEpochMs(given.toMSecsSinceEpoch());
    const db::NotesCompanion undated =
        NoteModel{std::nullopt, "T", "C", std::nullopt, std::nullopt, std::nullopt}.toCompanion(
            clock);
    ASSERT_TRUE(undated.createdAt.isPresent());
    EXPECT_EQ(undated.createdAt.value(), given);
    // A missing tag list stays an empty optional, not an empty list.
    EXPECT_FALSE(undated.tags.value().has_value());
}

TEST(NoteModelTest, RowsAndEntitiesConvertFieldByField) {
    const db::Note row{3,
                       "T",
                       "body text",
                       std::nullopt,
                       QByteArray("raw"),
                       QDateTime(QDate(2024, 1, 1), QTime(12, 0))};
    const NoteModel model = NoteModel::fromRow(row);
    EXPECT_EQ(model.content, "body text");
    const Note entity = model.toEntity();
    EXPECT_EQ(entity, Note(3, "T", "body text", std::nullopt, QString("raw"), row.createdAt));
    // Converting back from the entity must give a model equal to the one read from the row.
    EXPECT_EQ(NoteModel::fromEntity(entity), model);
}
