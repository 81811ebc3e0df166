/*
 * Checks NoteParser. The title comes from the first line that starts with a single # and optional
 * blanks. The tags come from the first >[...] group, split at commas, with blanks trimmed and
 * empty items dropped. The content is what remains once both are removed, trimmed. When no title
 * is found, generateDefaultTitle builds one from the injected clock. The table is checked against
 * expected values, and then against the ECMAScript title and tag patterns run by node; that test
 * is skipped when node is missing.
 */
#include "app/core/utils/NoteParser.h"

#include "support/ManualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace zorvik {
// Lets gtest print a ParsedNote in failure messages; missing tags print as "null", so they differ
// from an empty list.
void PrintTo(const ParsedNote& note, std::ostream* out) {
    *out << "{" << note.title.toStdString() << " | " << note.content.toStdString() << " | "
         << (note.tags ? note.tags->join(u',').toStdString() : "null") << "}";
}
} // namespace zorvik

using namespace zorvik;

namespace {

// This fixed time gives kDefaultTitle when no title is found.
const QDateTime kNow(QDate(2025, 3, 14), QTime(9, 5));
const QString kDefaultTitle = QStringLiteral("Title 14/03/2025 at 9:05 AM");

// nullopt tags means no >[...] group matched, which is not the same as a group whose items were
// all blank (an empty list).
struct ParseCase {
    const char* name;
    QString text;
    QString title; // empty: the default title
    QString content;
    std::optional<QStringList> tags;
};

// For example, with a lone CR, the ^ and $ anchors stop at it, so removing "# Title" leaves
// "intro\r\rrest". In the tag-in-title case, tags are read from the whole text and give "a"; the
// title line has already left the content, so removing the first group strips ">[b]" and trimming
// gives "rest". ">[]" does not match, since at least one character must sit inside the brackets.
const ParseCase kParseCases[] = {
    {"title tags and content", u"# Shopping\n>[home, weekly]\nmilk"_qs, "Shopping", "milk",
     QStringList{"home", "weekly"}},
    {"crlf text", u"# Shopping\r\n>[home, weekly]\r\nmilk\r\n"_qs, "Shopping", "milk",
     QStringList{"home", "weekly"}},
    {"lone hash before crlf is no title", u"#\r\nbody"_qs, "", u"#\r\nbody"_qs, std::nullopt},
    {"cr alone ends a line", u"intro\r# Title\rrest"_qs, "Title", u"intro\r\rrest"_qs,
     std::nullopt},
    {"unicode line separators", u"intro\u2028# Title\u2029rest"_qs, "Title",
     u"intro\u2028\u2029rest"_qs, std::nullopt},
    {"level two heading is no title", u"## Sub\nbody"_qs, "", u"## Sub\nbody"_qs, std::nullopt},
    {"hash directly before the word", u"#Word\nx"_qs, "Word", "x", std::nullopt},
    {"tab after the hash", u"text\n#\tTab title"_qs, "Tab title", "text", std::nullopt},
    {"hash and blanks only is removed", u"#   \nbody"_qs, "", "body", std::nullopt},
    {"only the first title line", u"# One\n# Two\nx"_qs, "One", u"# Two\nx"_qs, std::nullopt},
    {"blank tag list is empty, not null", u"# T\n>[ , ,]\nx"_qs, "T", "x", QStringList{}},
    {"tag pattern inside the title line", u"# Plan >[a]\nrest >[b]"_qs, "Plan >[a]", "rest",
     QStringList{"a"}},
    {"neither title nor tags keeps the text", u"  plain text\n  "_qs, "", u"  plain text\n  "_qs,
     std::nullopt},
    {"brackets without > are no tags", u"[a, b] list"_qs, "", u"[a, b] list"_qs, std::nullopt},
    {"empty brackets are skipped", u"a >[] b >[x]"_qs, "", "a >[] b", QStringList{"x"}},
    {"tag list over two lines", u">[ a ,\n b ]\nbody"_qs, "", "body", QStringList{"a", "b"}},
    {"unclosed tag list", u"# T\n>[a, b"_qs, "T", u">[a, b"_qs, std::nullopt},
    // ECMAScript trims the byte-order mark and no-break spaces, but not NEL (U+0085).
    {"byte-order marks and no-break spaces are trimmed",
     u"# \u00A0Title\uFEFF\n>[\uFEFFa\u3000]\n\uFEFFbody\u00A0\uFEFF"_qs, "Title", "body",
     QStringList{"a"}},
    {"next line is kept", u"# \u0085T\u0085\nbody\u0085"_qs, u"\u0085T\u0085"_qs, u"body\u0085"_qs,
     std::nullopt},
};

// An empty title in a row means the parser must fall back to the default title.
QString expectedTitle(const ParseCase& c) {
    return c.title.isEmpty() ? kDefaultTitle : c.title;
}

} // namespace

TEST(NoteParserTest, ParsesTitleTagsAndContent) {
    test::ManualClock clock;
    clock.setEpochMs(kNow.toMSecsSinceEpoch());
    const NoteParser parser(clock);
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.name);
        // The clock is fixed, so the default title is predictable and whole ParsedNote values can
        // be compared.
        EXPECT_EQ(parser.parse(c.text), (ParsedNote{expectedTitle(c), c.content, c.tags}));
    }
}

TEST(NoteParserTest, DefaultTitleUsesATwelveHourClock) {
    const struct {
        QDateTime now;
        const char* title;
    } cases[] = {
        {QDateTime(QDate(2025, 3, 14), QTime(9, 5)), "Title 14/03/2025 at 9:05 AM"},
        {QDateTime(QDate(2025, 3, 14), QTime(0, 30)), "Title 14/03/2025 at 12:30 AM"},
        {QDateTime(QDate(2025, 3, 14), QTime(12, 0)), "Title 14/03/2025 at 12:00 PM"},
        {QDateTime(QDate(2025, 1, 2), QTime(13, 7)), "Title 02/01/2025 at 1:07 PM"},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59)), "Title 31/12/2025 at 11:59 PM"},
    };
    // Day and month are zero-padded and the hour is not. Hour 0 shows as 12 AM, noon as 12 PM, and
    // 13:07 as 1:07 PM.
    for (const auto& c : cases) {
        test::ManualClock clock;
        clock.setEpochMs(c.now.toMSecsSinceEpoch());
        const NoteParser parser(clock);
        EXPECT_EQ(parser.generateDefaultTitle(), QString::fromUtf8(c.title));
    }
}

// The same inputs through the original ECMAScript patterns, run by node.
TEST(NoteParserTest, AgreesWithTheEcmaScriptPatterns) {
    const QString node = QStandardPaths::findExecutable("node");
    // Without node on the PATH the comparison cannot run, so the test is skipped rather than
    // failed.
    if (node.isEmpty())
        GTEST_SKIP() << "node is not installed";
    // Applies the title pattern and then the tag pattern to each input from a JSON array on stdin,
    // with the same trims and filters, and writes back an array of {title, content, tags}.
    const char* script = R"js(
        const titleRe = /^#(?!#)[ \t]*(.+)$/m;
        const tagRe = />\[([^\]]+)\]/;
        let input = '';
        process.stdin.setEncoding('utf8');
        process.stdin.on('data', (d) => { input += d; });
        process.stdin.on('end', () => {
            const out = JSON.parse(input).map((text) => {
                let title = '', content = text, tags = null;
                const m = titleRe.exec(text);
                if (m) { title = m[1].trim(); content = text.replace(titleRe, '').trim(); }
                const t = tagRe.exec(text);
                if (t) {
                    tags = t[1].split(',').map((s) => s.trim()).filter((s) => s.length > 0);
                    content = content.replace(tagRe, '').trim();
                }
                return { title, content, tags };
            });
            process.stdout.write(JSON.stringify(out));
        });
    )js";
    QJsonArray inputs;
    for (const ParseCase& c : kParseCases)
        inputs.append(c.text);
    QProcess process;
    // -e runs the script text; the inputs go to stdin as one compact JSON array.
    process.start(node, {"-e", QString::fromUtf8(script)});
    ASSERT_TRUE(process.waitForStarted());
    process.write(QJsonDocument(inputs).toJson(QJsonDocument::Compact));
    // Closing stdin fires the script's 'end' event, which is when it parses and replies.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30'000));
    // On a nonzero exit, node's stderr is shown in the failure message.
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonArray outputs = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    ASSERT_EQ(outputs.size(), inputs.size());

    test::ManualClock clock;
    clock.setEpochMs(kNow.toMSecsSinceEpoch());
    const NoteParser parser(clock);
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        SCOPED_TRACE(kParseCases[i].name);
        const QJsonObject reference = outputs[i].toObject();
        const ParsedNote parsed = parser.parse(kParseCases[i].text);
        const QString title = reference["title"].toString();
        // The script leaves the title empty when none matched, while the parser puts in the
        // default title instead.
        EXPECT_EQ(parsed.title, title.isEmpty() ? kDefaultTitle : title);
        EXPECT_EQ(parsed.content, reference["content"].toString());
        std::optional<QStringList> tags;
        // A JSON null stands for no match and maps to nullopt; an array, even an empty one, maps
        // to a list.
        if (!reference["tags"].isNull())
            tags = reference["tags"].toVariant().toStringList();
        EXPECT_EQ(parsed.tags, tags);
    }
}
