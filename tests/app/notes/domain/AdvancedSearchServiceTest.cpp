/*
 * Tests AdvancedSearchService's query scanner, its normal and advanced searches, highlight ranges,
 * highlighted text runs and date text. Normal search matches one term against the title, content,
 * tags and the note's date text. Advanced search scans the query into text, hashtag, tag-array and
 * && / || tokens and matches alternatives separated by ||. Highlights map keys such as title,
 * content and tag_<index> to start-end ranges, and buildHighlightedText turns ranges into runs.
 * The last test checks that finding and then highlighting gives the same as the one-step search.
 */
#include "app/features/notes/domain/search/AdvancedSearchService.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zorvik {
// gtest finds these overloads by argument-dependent lookup in namespace zorvik and uses them in
// failure messages; a token's type prints as its number, and highlighted runs are bracketed.
static void PrintTo(const QueryToken& token, std::ostream* out) {
    *out << static_cast<int>(token.type) << ":" << token.value.toStdString();
}
static void PrintTo(const TextRun& run, std::ostream* out) {
    *out << (run.highlighted ? "[" : "") << run.text.toStdString() << (run.highlighted ? "]" : "");
}
} // namespace zorvik

using namespace zorvik;

namespace {

// A note with no id and no raw text.
Note note(const QString& title, const QString& content,
          std::optional<QStringList> tags = std::nullopt,
          std::optional<QDateTime> createdAt = std::nullopt) {
    return Note(std::nullopt, title, content, std::move(tags), std::nullopt, std::move(createdAt));
}

std::vector<std::string> titlesOf(const QList<SearchResult>& results) {
    std::vector<std::string> titles;
    for (const SearchResult& result : results)
        titles.push_back(result.note.title().toStdString());
    return titles;
}

// "content:6-9 tag_0:0-7 title:0-3": keys in order, each with its ranges.
std::string describe(const SearchResult::Highlights& highlights) {
    std::string text;
    // Each range adds one entry, so a key with several ranges appears several times.
    for (auto it = highlights.cbegin(); it != highlights.cend(); ++it) {
        for (const TextHighlight& h : it.value()) {
            text += (text.empty() ? "" : " ") + it.key().toStdString() + ":" +
                    std::to_string(h.start) + "-" + std::to_string(h.end);
        }
    }
    return text;
}

std::string describe(const QList<TextHighlight>& ranges) {
    // A bare range list is wrapped under the key "r", as the expected strings show.
    return describe(SearchResult::Highlights{{"r", ranges}});
}

// Pseudo-random letters, so that no part of the text repeats another.
QString letters(int count, unsigned seed) {
    QString text;
    for (int i = 0; i < count; ++i) {
        // A linear congruential step whose bits from 16 up pick one of 26 lowercase letters, so a
        // seed always gives the same text.
        seed = seed * 1103515245u + 12345u;
        text.append(QChar(u'a' + (seed >> 16) % 26));
    }
    return text;
}

const QDate kJanuary(2024, 1, 10);

} // namespace

TEST(AdvancedSearchServiceTest, ScannerTokens) {
    using T = TokenType;
    // A single & or | is dropped rather than read, and so is a # with nothing after it. Empty
    // brackets give no token, an unclosed [ runs to the end, and ] splits text. A # inside a word
    // starts a hashtag, while later # signs stay in the hashtag's value.
    const struct {
        QString query;
        QList<QueryToken> tokens;
    } cases[] = {
        {"#project && [brisel, tamra] || todo",
         {{T::hashtag, "project"},
          {T::andOperator, "&&"},
          {T::tagArray, "brisel, tamra"},
          {T::orOperator, "||"},
          {T::text, "todo"}}},
        {"&", {}},
        {"&&", {{T::andOperator, "&&"}}},
        {"||", {{T::orOperator, "||"}}},
        {"a & b | c", {{T::text, "a"}, {T::text, "b"}, {T::text, "c"}}},
        {"#a#b", {{T::hashtag, "a#b"}}},
        {"# x", {{T::text, "x"}}},
        {"[work", {{T::tagArray, "work"}}},
        {"[ ] []", {}},
        {"[a]b", {{T::tagArray, "a"}, {T::text, "b"}}},
        {"a]b", {{T::text, "a"}, {T::text, "b"}}},
        {"foo#bar", {{T::text, "foo"}, {T::hashtag, "bar"}}},
        {"\tfoo", {{T::text, "foo"}}},
        {"a&&b||c",
         {{T::text, "a"},
          {T::andOperator, "&&"},
          {T::text, "b"},
          {T::orOperator, "||"},
          {T::text, "c"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(AdvancedSearchService::_parseQuery(c.query), c.tokens);
    }
}

TEST(AdvancedSearchServiceTest, ScannerCapsTokenLengthAndRounds) {
    using T = TokenType;
    // 1500 letters with no repeated part, so the point where the term is split shows in the
    // tokens.
    const QString term = letters(1500, 0);
    // A term is capped at 1000 characters and the rest becomes a new text token, also after a
    // hashtag.
    EXPECT_EQ(AdvancedSearchService::_parseQuery(term),
              (QList<QueryToken>{{T::text, term.first(1000)}, {T::text, term.sliced(1000)}}));
    EXPECT_EQ(AdvancedSearchService::_parseQuery("#" + term),
              (QList<QueryToken>{{T::hashtag, term.first(1000)}, {T::text, term.sliced(1000)}}));
    // Every single "&" takes one round: the term after 10,000 of them is never reached.
    EXPECT_EQ(AdvancedSearchService::_parseQuery(QString("& ").repeated(9'999) + "x"),
              (QList<QueryToken>{{T::text, "x"}}));
    // 9,999 dropped ampersands leave one round for x; 10,000 use up every round before it.
    EXPECT_TRUE(AdvancedSearchService::_parseQuery(QString("& ").repeated(10'000) + "x").isEmpty());
}

TEST(AdvancedSearchServiceTest, NormalSearchMatchesTitleContentTagsAndMonth) {
    // Matching ignores case. "MAR" hits a title, "marker" in the content, a tag containing it, and
    // a date whose month text contains it. The undated note has nothing to match.
    const QList<Note> notes = {
        note("March plans", "nothing", QStringList{"x"}, QDateTime(kJanuary, QTime(8, 0))),
        note("Groceries", "buy a marker", std::nullopt, QDateTime(kJanuary, QTime(8, 0))),
        note("Tagged", "none", QStringList{"x", "Summary"}, QDateTime(kJanuary, QTime(8, 0))),
        note("Dated", "zzz", std::nullopt, QDateTime(QDate(2025, 3, 5), QTime(8, 0))),
        note("Undated", "nope"),
    };
    const QList<SearchResult> results = AdvancedSearchService::searchNormal("MAR", notes);
    EXPECT_EQ(titlesOf(results),
              (std::vector<std::string>{"March plans", "Groceries", "Tagged", "Dated"}));
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(describe(results[0].highlights), "title:0-3");
    EXPECT_EQ(describe(results[1].highlights), "content:6-9");
    EXPECT_EQ(describe(results[2].highlights), "tag_1:0-7"); // the whole tag
    EXPECT_EQ(describe(results[3].highlights), "");          // found by its date only
    EXPECT_TRUE(AdvancedSearchService::searchNormal("", notes).isEmpty());
}

TEST(AdvancedSearchServiceTest, AdvancedQueries) {
    const QList<Note> notes = {
        note("Project alpha", "todo: write", QStringList{"Work"}),
        note("Project beta", "done", QStringList{"homework"}),
        note("Shopping", "todo list", QStringList{"Home"}),
        note("Idle", "this & that"),
        note("Tamra", "x", QStringList{}),
    };
    using Titles = std::vector<std::string>;
    const Titles all = {"Project alpha", "Project beta", "Shopping", "Idle", "Tamra"};
    // "all", in any case or spacing, and a bare && return every note, while a bare || or an empty
    // query returns none. Tags compare whole and case-insensitively, with any listed tag enough,
    // and # looks at titles only. Terms separated by a space, by && or by a dropped single | must
    // all match, and || separates alternatives.
    const struct {
        QString query;
        Titles titles;
    } cases[] = {
        {"all", all},
        {"  ALL ", all},
        {"&&", all},
        {"||", {}},
        {"", {}},
        {"&", {"Idle"}}, // no tokens: normal search for "&"
        {"[Work, Home]", {"Project alpha", "Shopping"}},
        {"[work", {"Project alpha"}},
        {"[tamra]", {}}, // an empty tag list never matches
        {"#tamra", {"Tamra"}},
        {"#todo", {}}, // title only
        {"project todo", {"Project alpha"}},
        {"project && todo", {"Project alpha"}},
        {"[work] | todo", {"Project alpha"}},
        {"#project [work] || todo", {"Project alpha", "Shopping"}},
        {"|| todo ||", {"Project alpha", "Shopping"}},
        {"[ , ]", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(titlesOf(AdvancedSearchService::searchAdvanced(c.query, notes)), c.titles);
    }
}

TEST(AdvancedSearchServiceTest, AdvancedHighlightsMergeAllMatchingGroups) {
    const QList<Note> notes = {note("Project todo", "todo: write", QStringList{"a", "Work"})};
    const QList<SearchResult> results =
        AdvancedSearchService::searchAdvanced("#project [work] || todo || missing", notes);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(describe(results[0].highlights), "content:0-4 tag_1:0-4 title:0-7 title:8-12");
}

TEST(AdvancedSearchServiceTest, RepeatedTermIsDrawnOnce) {
    const QList<Note> notes = {note("t", "todo list todo")};
    const QList<SearchResult> results = AdvancedSearchService::searchAdvanced("todo todo", notes);
    ASSERT_EQ(results.size(), 1);
    // Each term adds its own ranges, so the repeated term lists them twice, yet
    // buildHighlightedText still draws each stretch once.
    EXPECT_EQ(describe(results[0].highlights),
              "content:0-4 content:10-14 content:0-4 content:10-14");
    EXPECT_EQ(AdvancedSearchService::buildHighlightedText(notes[0].content(),
                                                          results[0].highlights["content"]),
              (QList<TextRun>{{"todo", true}, {" list ", false}, {"todo", true}}));
}

TEST(AdvancedSearchServiceTest, LongTermIsTwoTermsThatMustBothMatch) {
    // As in the scanner, this 1500-letter term becomes terms of 1000 and 500 letters that must
    // both be found, so notes holding only one part do not match.
    const QString term = letters(1500, 3);
    const QList<Note> notes = {
        note("whole", "x " + term + " y"),
        note("head only", term.first(1000)),
        note("tail only", term.sliced(1000)),
    };
    EXPECT_EQ(titlesOf(AdvancedSearchService::searchAdvanced(term, notes)),
              std::vector<std::string>{"whole"});
}

// Offsets are those of the original text even where lower-casing a whole string changes length.
TEST(AdvancedSearchServiceTest, HighlightsAreCaseInsensitiveOffsetsIntoTheOriginal) {
    // Ranges count UTF-16 units in the original text: in the emoji case, emoji(2) + space + İ +
    // space puts "mar" at 5-8. İ matches i, ẞ matches ß, and "ss" matches only STRASSE. Matches do
    // not overlap, so aaaa gives 0-2 and 2-4. An empty term, or one longer than the text, gives
    // nothing.
    const struct {
        QString text;
        QString term;
        std::string ranges;
    } cases[] = {
        {u"İstanbul İst"_qs, "ist", "r:0-3 r:9-12"},
        {u"İstanbul İst"_qs, u"İST"_qs, "r:0-3 r:9-12"},
        {u"Straße STRASSE ẞ"_qs, u"ß"_qs, "r:4-5 r:15-16"},
        {u"Straße STRASSE ẞ"_qs, "ss", "r:11-13"},
        {u"😀 İ Mar"_qs, "mar", "r:5-8"},
        {u"𐐀𐐨"_qs, u"𐐨"_qs, "r:0-2 r:2-4"}, // a case pair outside the BMP
        {"aaaa", "aa", "r:0-2 r:2-4"},
        {"abc", "", ""},
        {"ab", "abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.term.toStdString());
        EXPECT_EQ(describe(AdvancedSearchService::_findHighlights(c.text, c.term)), c.ranges);
    }
}

TEST(AdvancedSearchServiceTest, HighlightsStopAtOneThousandPerTerm) {
    const QList<TextHighlight> found =
        AdvancedSearchService::_findHighlights(QString(1500, u'a'), u"A");
    ASSERT_EQ(found.size(), 1000);
    EXPECT_EQ(found.back(), (TextHighlight{999, 1000}));
}

TEST(AdvancedSearchServiceTest, BuildHighlightedText) {
    const QString text = "hello world";
    // Ranges are drawn in start order. An overlapping range draws only its part past the previous
    // end, as a separate run, and a contained range draws nothing. A range ending past the text,
    // starting at its end or reversed is dropped, while one starting before 0 is cut to start at
    // 0.
    const struct {
        const char* name;
        QList<TextHighlight> highlights;
        QList<TextRun> runs;
    } cases[] = {
        {"no highlights", {}, {{text, false}}},
        {"one range", {{6, 11}}, {{"hello ", false}, {"world", true}}},
        {"unsorted and overlapping",
         {{6, 11}, {0, 5}, {3, 8}},
         {{"hello", true}, {" wo", true}, {"rld", true}}},
        {"contained in an earlier one", {{0, 8}, {2, 4}}, {{"hello wo", true}, {"rld", false}}},
        {"out of range are not drawn",
         {{3, 20}, {11, 12}, {4, 2}, {-5, 1}},
         {{"h", true}, {"ello world", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdvancedSearchService::buildHighlightedText(text, c.highlights), c.runs);
    }
}

TEST(AdvancedSearchServiceTest, DateTextForSearch) {
    // The month name in lower case, the day without a leading zero, then the year; the time of day
    // does not appear.
    EXPECT_EQ(AdvancedSearchService::_formatDateForSearch(QDateTime(QDate(2025, 3, 5), QTime())),
              "march 5 2025");
    EXPECT_EQ(
        AdvancedSearchService::_formatDateForSearch(QDateTime(QDate(2024, 12, 31), QTime(23, 0))),
        "december 31 2024");
}

// Long lists are scanned in slices in parallel; the hits keep the order of the notes.
TEST(AdvancedSearchServiceTest, LongListsKeepTheOrderOfTheNotes) {
    QList<Note> notes;
    std::vector<std::string> expected;
    // Every third note from 0 matches, 1667 in all, so any reordering across the parallel slices
    // would show.
    for (int i = 0; i < 5'000; ++i) {
        const QString title = QString::number(i);
        notes.append(note(title, i % 3 == 0 ? "a budget line" : "nothing"));
        if (i % 3 == 0)
            expected.push_back(title.toStdString());
    }
    EXPECT_EQ(titlesOf(AdvancedSearchService::searchNormal("Budget", notes)), expected);
    EXPECT_EQ(titlesOf(AdvancedSearchService::searchAdvanced("budget || missing", notes)),
              expected);
}

// The search page finds first and highlights only the cards it shows: both steps together give
// what the one-step search gives, in both modes.
TEST(AdvancedSearchServiceTest, FindingAndThenHighlightingOneNoteGivesTheWholeSearch) {
    QList<Note> notes = {
        note("Project alpha", "todo: write todo", QStringList{"Work"}),
        note("Project beta", "done", QStringList{"homework"}, QDateTime(kJanuary, QTime(9, 0))),
        note("Shopping", "todo list, project", QStringList{"Home"}),
        note("Idle", "this & that"),
    };
    for (int i = 0; i < 3'000; ++i) // parallel slices
        notes.append(note(QString("Note %1").arg(i), i % 7 ? "nothing" : "project todo"));
    // Plain terms, a month name, a lone &, an advanced query, "all", a tag and an empty query,
    // each run in both modes.
    const QString queries[] = {"project", "todo", "january", "&", "#project [work] || todo",
                               "all",     "work", "[home]",  ""};
    for (const QString& query : queries) {
        for (const bool advanced : {false, true}) {
            SCOPED_TRACE(query.toStdString() + (advanced ? " advanced" : " normal"));
            const QList<SearchResult> whole =
                advanced ? AdvancedSearchService::searchAdvanced(query, notes)
                         : AdvancedSearchService::searchNormal(query, notes);
            const QList<Note> found = advanced ? AdvancedSearchService::findAdvanced(query, notes)
                                               : AdvancedSearchService::findNormal(query, notes);
            // found must list the same notes in the same order before each note's highlights are
            // compared through their describe text.
            ASSERT_EQ(found.size(), whole.size());
            for (qsizetype i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i], whole[i].note);
                const SearchResult::Highlights highlights =
                    advanced ? AdvancedSearchService::highlightsAdvanced(query, found[i])
                             : AdvancedSearchService::highlightsNormal(query, found[i]);
                EXPECT_EQ(describe(highlights), describe(whole[i].highlights));
            }
        }
    }
}
