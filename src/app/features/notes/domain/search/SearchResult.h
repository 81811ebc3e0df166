#pragma once

#include "app/features/notes/domain/entities/Note.h"
#include "app/features/notes/domain/search/TextHighlight.h"

#include <QList>
#include <QMap>
#include <QString>

namespace zorvik {

// A note that a search found, with where the query matched.
struct SearchResult {
    // Field key ("title", "content", "tag_" + index in the note's tags) to its ranges.
    using Highlights = QMap<QString, QList<TextHighlight>>;

    Note note;
    Highlights highlights;

    bool operator==(const SearchResult&) const = default;
};

} // namespace zorvik
