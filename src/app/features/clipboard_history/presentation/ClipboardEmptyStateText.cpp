/*
 * Picks the empty-state texts by whether the query is empty. The query is inserted untrimmed, so a
 * query of only spaces still reads as a search.
 */
#include "app/features/clipboard_history/presentation/ClipboardEmptyStateText.h"

namespace zorvik::ClipboardEmptyStateText {

QString title(const QString& query) {
    if (query.isEmpty())
        return QStringLiteral("Clipboard history is empty");
    return QStringLiteral("No results for \"%1\"").arg(query);
}

QString hint(const QString& query) {
    if (query.isEmpty())
        return QStringLiteral("Copied text, links and images show up here");
    return QStringLiteral("Try a different search");
}

} // namespace zorvik::ClipboardEmptyStateText
