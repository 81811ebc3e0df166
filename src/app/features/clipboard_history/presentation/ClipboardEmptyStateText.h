#pragma once

#include <QString>

namespace zorvik {

// The texts of the tile shown instead of an empty list: an empty history, or a search that
// found nothing.
namespace ClipboardEmptyStateText {

// "Clipboard history is empty", or "No results for " and the query between double quotes.
QString title(const QString& query);

// "Copied text, links and images show up here", or "Try a different search".
QString hint(const QString& query);

} // namespace ClipboardEmptyStateText

} // namespace zorvik
