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

    // The same searches in two steps, for a list that shows only some hits at a time: the notes
    // found, each tested only until its first match, and then the highlights of one of them, as
    // the search above gives them.
    static QList<Note> findNormal(const QString& query, const QList<Note>& notes);
    static QList<Note> findAdvanced(const QString& query, const QList<Note>& notes);
    static SearchResult::Highlights highlightsNormal(const QString& query, const Note& note);
    static SearchResult::Highlights highlightsAdvanced(const QString& query, const Note& note);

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

    // Which search an advanced query runs.
    struct Plan;

    static Plan planOf(const QString& query);
    static QList<Group> groupsOf(const QList<QueryToken>& tokens);
    // `cap`: highlights looked for per field and term; 1 is enough to know whether it matched.
    static MatchResult _evaluateQuery(const QList<Group>& groups, const Note& note, int cap);
    static MatchResult _evaluateAndGroup(const Group& group, const Note& note, int cap);
    static MatchResult _evaluateToken(const CompiledToken& token, const Note& note, int cap);
};

} // namespace zorvik
