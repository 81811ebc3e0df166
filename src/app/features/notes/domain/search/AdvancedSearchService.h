#pragma once

#include "app/features/notes/domain/entities/Note.h"
#include "app/features/notes/domain/search/QueryToken.h"
#include "app/features/notes/domain/search/SearchResult.h"
#include "app/features/notes/domain/search/TextHighlight.h"
#include "app/features/notes/domain/search/TextRun.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

namespace zorvik {

// In-memory note search. Normal mode: a case-insensitive substring search over title, content,
// tags and creation date. Advanced mode: "#title" terms, "[tag, list]" whole-tag matches and
// text terms, combined with AND (implicit or "&&") and separated into alternatives by "||".
// Stateless; every hit reports its highlight ranges per field, in the order of the notes.
class AdvancedSearchService {
public:
    // Caps on the work a pathological query or text can cause.
    static constexpr int kMaxScannerRounds = 10'000;
    static constexpr int kMaxTokenLength = 1'000;
    static constexpr int kMaxHighlightsPerTerm = 1'000;

    static QList<SearchResult> searchNormal(const QString& query, const QList<Note>& notes);
    // Never fails: a failure falls back to searchNormal.
    static QList<SearchResult> searchAdvanced(const QString& query, const QList<Note>& notes);

    // The field's text cut into plain runs, highlighted where a range covers it. Every character
    // appears exactly once, also when ranges overlap; ranges beyond the text are left out.
    static QList<TextRun> buildHighlightedText(const QString& text,
                                               const QList<TextHighlight>& highlights);

    // Steps of the searches, open so that each can be checked on its own.
    static QList<TextHighlight> _findHighlights(QStringView text, QStringView term);
    static QString _formatDateForSearch(const QDateTime& time);
    static QList<QueryToken> _parseQuery(const QString& query);

private:
    struct CompiledToken;
    struct MatchResult;
    using Group = QList<CompiledToken>;

    static QList<Group> groupsOf(const QList<QueryToken>& tokens);
    static MatchResult _evaluateQuery(const QList<Group>& groups, const Note& note);
    static MatchResult _evaluateAndGroup(const Group& group, const Note& note);
    static MatchResult _evaluateToken(const CompiledToken& token, const Note& note);
};

} // namespace zorvik
