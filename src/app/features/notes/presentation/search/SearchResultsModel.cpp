/*
 * Serves the found notes as a list model for the search page's cards. setResults swaps the notes
 * and the highlighter inside one model reset, and data answers each role from the note at the row.
 * A row's highlights come from the highlighter the first time any role asks for them and are
 * cached by row until the next setResults. rangesOf then turns them into flat offset pairs for the
 * views.
 */
#include "app/features/notes/presentation/search/SearchResultsModel.h"

#include "app/features/notes/domain/search/AdvancedSearchService.h"
#include "app/features/notes/presentation/search/NoteDates.h"

namespace zorvik {

SearchResultsModel::SearchResultsModel(Clock& clock, QObject* parent)
    : QAbstractListModel(parent), clock_(clock) {}

void SearchResultsModel::setResults(QList<Note> notes, Highlighter highlighter) {
    // The count is taken before the reset so countChanged fires only when the number of rows
    // differs: five notes replaced by five others emit nothing.
    const int before = count();
    beginResetModel();
    notes_ = std::move(notes);
    highlighter_ = std::move(highlighter);
    // Cached highlights are keyed by row and belong to the old notes, so they are dropped inside
    // the reset before any view can read them again.
    highlights_.clear();
    endResetModel();
    if (before != count())
        emit countChanged();
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const int row = index.row();
    const Note& note = notes_.at(row);
    switch (role) {
    case NoteIdRole:
        return note.id() ? QVariant(*note.id()) : QVariant();
    case TitleRole:
        return note.title();
    case TitleHighlightsRole:
        return rangesOf(note.title(), highlightsAt(row).value(QStringLiteral("title")));
    case ContentRole:
        return note.content();
    case ContentHighlightsRole:
        return rangesOf(note.content(), highlightsAt(row).value(QStringLiteral("content")));
    case TagsRole:
        return note.tags().value_or(QStringList());
    // A tag counts as highlighted when the highlights hold a non-empty list under "tag_" plus its
    // index, e.g. "tag_2" for the third tag.
    case TagHighlightedRole: {
        QVariantList highlighted;
        const QStringList tags = note.tags().value_or(QStringList());
        for (int i = 0; i < tags.size(); ++i)
            highlighted.append(
                !highlightsAt(row).value(QStringLiteral("tag_") + QString::number(i)).isEmpty());
        return highlighted;
    }
    case RelativeDateRole:
        return note.createdAt() ? NoteDates::relative(*note.createdAt(), clock_.localNow())
                                : QString();
    case FullDateRole:
        return note.createdAt() ? NoteDates::full(*note.createdAt()) : QString();
    case KeyHintRole:
        return keyHint(row);
    default:
        return {};
    }
}

const SearchResult::Highlights& SearchResultsModel::highlightsAt(int row) const {
    // highlightsAt is const but fills the mutable cache. A missing row is computed once; without a
    // highlighter the row caches an empty set, so later lookups don't call anything.
    auto found = highlights_.find(row);
    if (found == highlights_.end())
        found = highlights_.insert(row, highlighter_ ? highlighter_(notes_.at(row))
                                                     : SearchResult::Highlights());
    return *found;
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const {
    return {{NoteIdRole, "noteId"},
            {TitleRole, "title"},
            {TitleHighlightsRole, "titleHighlights"},
            {ContentRole, "content"},
            {ContentHighlightsRole, "contentHighlights"},
            {TagsRole, "tags"},
            {TagHighlightedRole, "tagHighlighted"},
            {RelativeDateRole, "relativeDate"},
            {FullDateRole, "fullDate"},
            {KeyHintRole, "keyHint"}};
}

QVariantList SearchResultsModel::rangesOf(const QString& text,
                                          const QList<TextHighlight>& highlights) {
    QVariantList ranges;
    if (highlights.isEmpty())
        return ranges;
    // Offsets add up run lengths in order, so the ranges index the field's text only because the
    // runs spell it out in sequence: runs "ab", "cd" (highlighted), "e" give [2, 4].
    int offset = 0;
    for (const TextRun& run : AdvancedSearchService::buildHighlightedText(text, highlights)) {
        const int end = offset + int(run.text.size());
        if (run.highlighted)
            ranges << offset << end;
        offset = end;
    }
    return ranges;
}

QString SearchResultsModel::keyHint(int index) {
    // Rows 0 to 9 give "⌘1" to "⌘10"; from row 10 on there is no hint.
    return index < 10 ? QStringLiteral("⌘") + QString::number(index + 1) : QString();
}

} // namespace zorvik
