#include "app/features/notes/domain/search/AdvancedSearchService.h"

#include "app/core/utils/CaseInsensitiveFinder.h"
#include "ground/logging/LogCategories.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zorvik {

using Highlights = SearchResult::Highlights;

// A query token with its terms lower-cased once for the whole search.
struct AdvancedSearchService::CompiledToken {
    TokenType type;
    CaseInsensitiveFinder term;
    QList<CaseInsensitiveFinder> wantedTags; // of a tagArray
};

struct AdvancedSearchService::MatchResult {
    bool matched = false;
    Highlights highlights;
};

struct AdvancedSearchService::Plan {
    enum class Kind { none, every, normal, query } kind = Kind::none;
    QList<Group> groups; // of a query
};

namespace {

constexpr std::array<std::u16string_view, 12> kMonthNames = {
    u"january", u"february", u"march",     u"april",   u"may",      u"june",
    u"july",    u"august",   u"september", u"october", u"november", u"december"};

// Room for the longest month name, two blanks, a day and any year QDate holds.
using DateTextBuffer = std::array<char16_t, 32>;

char16_t* writeNumber(char16_t* out, qint64 value) {
    if (value < 0) {
        *out++ = u'-';
        value = -value;
    }
    std::array<char16_t, 20> digits;
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// "march 5 2025", written into the caller's buffer so that the search allocates nothing per note.
QStringView dateText(QDate date, DateTextBuffer& buffer) {
    const std::u16string_view month = kMonthNames[date.month() - 1];
    char16_t* out = std::copy(month.begin(), month.end(), buffer.begin());
    *out++ = u' ';
    out = writeNumber(out, date.day());
    *out++ = u' ';
    out = writeNumber(out, date.year());
    return QStringView(buffer.data(), out - buffer.data());
}

bool dateMatches(const Note& note, const CaseInsensitiveFinder& term) {
    const QDate date = note.createdAt() ? note.createdAt()->date() : QDate();
    if (!date.isValid())
        return false;
    DateTextBuffer buffer;
    return term.isIn(dateText(date, buffer));
}

QList<TextHighlight> highlightsOf(QStringView text, const CaseInsensitiveFinder& term,
                                  int cap = AdvancedSearchService::kMaxHighlightsPerTerm) {
    QList<TextHighlight> found;
    if (term.isEmpty())
        return found;
    qsizetype position = 0;
    for (int round = 0; round < cap; ++round) {
        const qsizetype at = term.indexIn(text, position);
        if (at < 0)
            break;
        position = at + term.length();
        found.append({static_cast<int>(at), static_cast<int>(position)});
        if (position >= text.size())
            break;
    }
    return found;
}

QString tagKey(qsizetype index) {
    return QStringLiteral("tag_") + QString::number(index);
}

void addRanges(Highlights& highlights, const QString& key, const QList<TextHighlight>& ranges) {
    if (!ranges.isEmpty())
        highlights[key] += ranges;
}

void merge(Highlights& into, const Highlights& from) {
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        into[it.key()] += it.value();
}

void addToken(QList<QueryToken>& tokens, TokenType type, QStringView value) {
    const QStringView trimmed = value.trimmed();
    if (!trimmed.isEmpty())
        tokens.append({type, trimmed.toString()});
}

// End of a token's text from `from`: before the first unit of `stops`, at most the cap.
qsizetype scanUntil(QStringView query, qsizetype from, std::u16string_view stops) {
    qsizetype end = from;
    while (end < query.size() && end - from < AdvancedSearchService::kMaxTokenLength &&
           stops.find(query[end].unicode()) == std::u16string_view::npos)
        ++end;
    return end;
}

// Notes per slice of a parallel scan: enough that handing a slice to a thread costs little.
constexpr qsizetype kSliceSize = 1'024;

// What hitOf makes of each note that it finds: a SearchResult as it is, a note found by a
// highlight map or a bool as the note alone.
template <typename Hit> bool found(const Hit& hit) {
    if constexpr (std::is_same_v<Hit, bool>)
        return hit;
    else
        return hit.has_value();
}

// scan of every slice, in the slices' order. Threads of the global pool that are free now take
// slices too, beside the calling thread; none is waited for that has not started.
template <typename Scan> auto scanSlices(const QList<qsizetype>& slices, const Scan& scan) {
    QList<std::invoke_result_t<Scan, qsizetype>> parts(slices.size());
    auto* part = parts.data(); // detached once, before any thread writes
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype i = next++; i < slices.size(); i = next++)
            part[i] = scan(slices[i]);
    };
    QSemaphore finished;
    int helpers = 0;
    while (helpers < slices.size() - 1 && QThreadPool::globalInstance()->tryStart([&] {
        work();
        finished.release();
    }))
        ++helpers;
    work();
    finished.acquire(helpers);
    return parts;
}

// The hits of hitOf over the notes, in their order. Long lists are scanned in slices on the
// global thread pool, the calling thread taking part, since a scan reads every note's text.
template <typename HitOf> auto collectHits(const QList<Note>& notes, const HitOf& hitOf) {
    using Hit = std::invoke_result_t<HitOf, const Note&>;
    constexpr bool keepsResults = std::is_same_v<Hit, std::optional<SearchResult>>;
    using Found = std::conditional_t<keepsResults, SearchResult, Note>;
    const auto scan = [&notes, &hitOf](qsizetype begin) {
        QList<Found> hits;
        const qsizetype end = std::min(begin + kSliceSize, notes.size());
        for (qsizetype i = begin; i < end; ++i) {
            Hit hit = hitOf(notes[i]);
            if (!found(hit))
                continue;
            if constexpr (keepsResults)
                hits.append(std::move(*hit));
            else
                hits.append(notes[i]);
        }
        return hits;
    };
    if (notes.size() <= kSliceSize)
        return scan(0);
    QList<qsizetype> slices;
    for (qsizetype begin = 0; begin < notes.size(); begin += kSliceSize)
        slices.append(begin);
    QList<Found> hits;
    for (const QList<Found>& part : scanSlices(slices, scan))
        hits += part;
    return hits;
}

} // namespace

namespace {

// The normal search's highlights of one note, up to `cap` per field; null when it is no hit.
std::optional<Highlights> normalHit(const Note& note, const CaseInsensitiveFinder& term, int cap) {
    Highlights highlights;
    addRanges(highlights, QStringLiteral("title"), highlightsOf(note.title(), term, cap));
    if (highlights.isEmpty() || cap > 1)
        addRanges(highlights, QStringLiteral("content"), highlightsOf(note.content(), term, cap));
    if (const auto& tags = note.tags()) {
        for (qsizetype i = 0; i < tags->size(); ++i) {
            const QString& tag = tags->at(i);
            if (term.isIn(tag))
                highlights.insert(tagKey(i), {{0, static_cast<int>(tag.size())}});
        }
    }
    if (highlights.isEmpty() && !dateMatches(note, term))
        return std::nullopt;
    return highlights;
}

} // namespace

QList<SearchResult> AdvancedSearchService::searchNormal(const QString& query,
                                                        const QList<Note>& notes) {
    if (query.isEmpty())
        return {};
    const CaseInsensitiveFinder term(query);
    return collectHits(notes, [&term](const Note& note) -> std::optional<SearchResult> {
        std::optional<Highlights> hit = normalHit(note, term, kMaxHighlightsPerTerm);
        if (!hit)
            return std::nullopt;
        return SearchResult{note, std::move(*hit)};
    });
}

AdvancedSearchService::Plan AdvancedSearchService::planOf(const QString& query) {
    if (query.isEmpty())
        return {};
    if (query.trimmed().toLower() == u"all")
        return {Plan::Kind::every, {}};
    try {
        const QList<QueryToken> tokens = _parseQuery(query);
        if (tokens.isEmpty())
            return {Plan::Kind::normal, {}};
        return {Plan::Kind::query, groupsOf(tokens)};
    } catch (const std::exception& error) {
        qCDebug(lcNotes).noquote()
            << "Error in advanced search: " + QString::fromUtf8(error.what());
        return {Plan::Kind::normal, {}};
    }
}

QList<SearchResult> AdvancedSearchService::searchAdvanced(const QString& query,
                                                          const QList<Note>& notes) {
    const Plan plan = planOf(query);
    switch (plan.kind) {
    case Plan::Kind::none:
        return {};
    case Plan::Kind::every: {
        QList<SearchResult> results;
        for (const Note& note : notes)
            results.append({note, {}});
        return results;
    }
    case Plan::Kind::normal:
        return searchNormal(query, notes);
    case Plan::Kind::query:
        break;
    }
    const QList<Group>& groups = plan.groups;
    return collectHits(notes, [&groups](const Note& note) -> std::optional<SearchResult> {
        MatchResult match = _evaluateQuery(groups, note, kMaxHighlightsPerTerm);
        if (!match.matched)
            return std::nullopt;
        return SearchResult{note, std::move(match.highlights)};
    });
}

QList<Note> AdvancedSearchService::findNormal(const QString& query, const QList<Note>& notes) {
    if (query.isEmpty())
        return {};
    const CaseInsensitiveFinder term(query);
    return collectHits(notes, [&term](const Note& note) { return normalHit(note, term, 1); });
}

QList<Note> AdvancedSearchService::findAdvanced(const QString& query, const QList<Note>& notes) {
    const Plan plan = planOf(query);
    switch (plan.kind) {
    case Plan::Kind::none:
        return {};
    case Plan::Kind::every:
        return notes;
    case Plan::Kind::normal:
        return findNormal(query, notes);
    case Plan::Kind::query:
        break;
    }
    const QList<Group>& groups = plan.groups;
    return collectHits(
        notes, [&groups](const Note& note) { return _evaluateQuery(groups, note, 1).matched; });
}

Highlights AdvancedSearchService::highlightsNormal(const QString& query, const Note& note) {
    if (query.isEmpty())
        return {};
    return normalHit(note, CaseInsensitiveFinder(query), kMaxHighlightsPerTerm)
        .value_or(Highlights());
}

Highlights AdvancedSearchService::highlightsAdvanced(const QString& query, const Note& note) {
    const Plan plan = planOf(query);
    switch (plan.kind) {
    case Plan::Kind::none:
    case Plan::Kind::every:
        return {};
    case Plan::Kind::normal:
        return highlightsNormal(query, note);
    case Plan::Kind::query:
        break;
    }
    return _evaluateQuery(plan.groups, note, kMaxHighlightsPerTerm).highlights;
}

QList<TextRun> AdvancedSearchService::buildHighlightedText(const QString& text,
                                                           const QList<TextHighlight>& highlights) {
    if (highlights.isEmpty())
        return {{text, false}};
    QList<TextHighlight> sorted = highlights;
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const TextHighlight& a, const TextHighlight& b) { return a.start < b.start; });
    QList<TextRun> runs;
    qsizetype cursor = 0;
    for (const TextHighlight& highlight : sorted) {
        if (highlight.start >= text.size() || highlight.end > text.size())
            continue;
        const qsizetype start = std::max<qsizetype>(highlight.start, cursor);
        if (highlight.end <= start)
            continue;
        if (start > cursor)
            runs.append({text.sliced(cursor, start - cursor), false});
        runs.append({text.sliced(start, highlight.end - start), true});
        cursor = highlight.end;
    }
    if (cursor < text.size())
        runs.append({text.sliced(cursor), false});
    return runs;
}

QList<TextHighlight> AdvancedSearchService::_findHighlights(QStringView text, QStringView term) {
    return highlightsOf(text, CaseInsensitiveFinder(term));
}

QString AdvancedSearchService::_formatDateForSearch(const QDateTime& time) {
    DateTextBuffer buffer;
    return dateText(time.date(), buffer).toString();
}

QList<QueryToken> AdvancedSearchService::_parseQuery(const QString& query) {
    QList<QueryToken> tokens;
    const QStringView q(query);
    qsizetype pos = 0;
    for (int round = 0; round < kMaxScannerRounds; ++round) {
        while (pos < q.size() && q[pos] == u' ')
            ++pos;
        if (pos >= q.size())
            break;
        const QChar c = q[pos];
        if (c == u'#') {
            const qsizetype end = scanUntil(q, pos + 1, u" &|[]");
            addToken(tokens, TokenType::hashtag, q.sliced(pos + 1, end - pos - 1));
            pos = end;
        } else if (c == u'[') {
            const qsizetype end = scanUntil(q, pos + 1, u"]");
            addToken(tokens, TokenType::tagArray, q.sliced(pos + 1, end - pos - 1));
            pos = end < q.size() && q[end] == u']' ? end + 1 : end;
        } else if (c == u'&' || c == u'|') {
            // A single "&" or "|" is no operator and is skipped.
            const bool doubled = pos + 1 < q.size() && q[pos + 1] == c;
            if (doubled && c == u'&')
                tokens.append({TokenType::andOperator, QStringLiteral("&&")});
            else if (doubled)
                tokens.append({TokenType::orOperator, QStringLiteral("||")});
            pos += doubled ? 2 : 1;
        } else {
            const qsizetype end = scanUntil(q, pos, u" #[]&|");
            addToken(tokens, TokenType::text, q.sliced(pos, end - pos));
            pos = end > pos ? end : pos + 1; // a stray "]"
        }
    }
    return tokens;
}

QList<AdvancedSearchService::Group>
AdvancedSearchService::groupsOf(const QList<QueryToken>& tokens) {
    QList<Group> groups(1);
    for (const QueryToken& token : tokens) {
        if (token.type == TokenType::orOperator) {
            groups.append(Group());
            continue;
        }
        CompiledToken compiled{token.type, CaseInsensitiveFinder(token.value), {}};
        if (token.type == TokenType::tagArray) {
            for (QStringView wanted : QStringView(token.value).split(u',')) {
                wanted = wanted.trimmed();
                if (!wanted.isEmpty())
                    compiled.wantedTags.append(CaseInsensitiveFinder(wanted));
            }
        }
        groups.back().append(std::move(compiled));
    }
    groups.removeIf([](const Group& group) { return group.isEmpty(); });
    return groups;
}

AdvancedSearchService::MatchResult
AdvancedSearchService::_evaluateQuery(const QList<Group>& groups, const Note& note, int cap) {
    // Every group is evaluated, so that the highlights of all alternatives that match show.
    MatchResult result;
    for (const Group& group : groups) {
        const MatchResult match = _evaluateAndGroup(group, note, cap);
        if (match.matched) {
            result.matched = true;
            merge(result.highlights, match.highlights);
        }
    }
    return result;
}

AdvancedSearchService::MatchResult
AdvancedSearchService::_evaluateAndGroup(const Group& group, const Note& note, int cap) {
    MatchResult result{true, {}};
    for (const CompiledToken& token : group) {
        if (token.type == TokenType::andOperator)
            continue;
        const MatchResult match = _evaluateToken(token, note, cap);
        if (!match.matched)
            return {};
        merge(result.highlights, match.highlights);
    }
    return result;
}

AdvancedSearchService::MatchResult
AdvancedSearchService::_evaluateToken(const CompiledToken& token, const Note& note, int cap) {
    MatchResult result;
    switch (token.type) {
    case TokenType::text:
        addRanges(result.highlights, QStringLiteral("title"),
                  highlightsOf(note.title(), token.term, cap));
        if (result.highlights.isEmpty() || cap > 1)
            addRanges(result.highlights, QStringLiteral("content"),
                      highlightsOf(note.content(), token.term, cap));
        result.matched = !result.highlights.isEmpty();
        return result;
    case TokenType::hashtag:
        addRanges(result.highlights, QStringLiteral("title"),
                  highlightsOf(note.title(), token.term, cap));
        result.matched = !result.highlights.isEmpty();
        return result;
    case TokenType::tagArray:
        if (const auto& tags = note.tags()) {
            for (qsizetype i = 0; i < tags->size(); ++i) {
                const QString& tag = tags->at(i);
                const bool wanted =
                    std::any_of(token.wantedTags.cbegin(), token.wantedTags.cend(),
                                [&tag](const CaseInsensitiveFinder& w) { return w.equals(tag); });
                if (wanted)
                    result.highlights.insert(tagKey(i), {{0, static_cast<int>(tag.size())}});
            }
        }
        result.matched = !result.highlights.isEmpty();
        return result;
    case TokenType::andOperator:
    case TokenType::orOperator:
        result.matched = true;
        return result;
    }
    return result;
}

} // namespace zorvik
