#include "app/features/notes/presentation/search/SearchResultsModel.h"

#include <gtest/gtest.h>

using namespace zorvik;

// A card's preview is the leading part of its content, cut after the last line or unit a card
// can show, never inside a surrogate pair; a content that fits is given whole.
TEST(SearchResultsModelTest, APreviewIsTheLeadingPartThatFillsACard) {
    const qsizetype lines = SearchResultsModel::kPreviewLines;
    const qsizetype units = SearchResultsModel::kPreviewLength;
    const QString manyLines = QString("line\n").repeated(lines + 5);
    const QString oneLongLine = QString(units + 100, 'a');
    const QString emojiAtTheCut = QString(units - 1, 'a') + "🙂" + "tail";
    const struct {
        const char* name;
        QString content;
        qsizetype expectedSize;
    } cases[] = {
        {"empty", "", 0},
        {"short", "a few words\nand a line", 22},
        {"the lines a card shows", manyLines, lines * 5 - 1},
        {"one line of the most units", oneLongLine, units},
        {"a surrogate pair at the cut", emojiAtTheCut, units - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString preview = SearchResultsModel::previewOf(c.content);
        EXPECT_EQ(preview.size(), c.expectedSize);
        EXPECT_TRUE(c.content.startsWith(preview));
    }
}
