/*
 * Checks the empty-list title and hint for clipboard history. An empty query means the history
 * itself is empty. Any other query, even a single space, counts as a search without results and is
 * quoted as typed.
 */
#include "app/features/clipboard_history/presentation/ClipboardEmptyStateText.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace zorvik;

TEST(ClipboardEmptyStateTextTest, AnEmptyHistoryAndASearchWithoutResultsSayDifferentThings) {
    const struct {
        const char* query;
        const char* title;
        const char* hint;
    } rows[] = {
        {"", "Clipboard history is empty", "Copied text, links and images show up here"},
        {"zzz", "No results for \"zzz\"", "Try a different search"},
        {" ", "No results for \" \"", "Try a different search"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        EXPECT_EQ(ClipboardEmptyStateText::title(row.query), row.title);
        EXPECT_EQ(ClipboardEmptyStateText::hint(row.query), row.hint);
    }
}
