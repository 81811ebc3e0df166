#include "app/core/utils/CaseInsensitiveFinder.h"

#include <QList>

#include <gtest/gtest.h>

#include <array>

using namespace zorvik;

namespace {

// Every occurrence, found the slow way: a case-sensitive search in the lower-cased text.
QList<qsizetype> occurrencesByLowering(const QString& text, const QString& term) {
    QList<qsizetype> found;
    const QString haystack = CaseInsensitiveFinder::lowered(text);
    const QString needle = CaseInsensitiveFinder::lowered(term);
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1))
        found.append(at);
    return found;
}

QList<qsizetype> occurrences(const QString& text, const QString& term) {
    QList<qsizetype> found;
    const CaseInsensitiveFinder finder(term);
    for (qsizetype at = finder.indexIn(text); at >= 0; at = finder.indexIn(text, at + 1))
        found.append(at);
    return found;
}

} // namespace

TEST(CaseInsensitiveFinderTest, LoweringKeepsEveryLength) {
    const QString text = u"İSTANBUL Straße STRASSE ẞ 😀 𐐀 K Ω ſ Σς"_qs;
    EXPECT_EQ(CaseInsensitiveFinder::lowered(text), u"istanbul straße strasse ß 😀 𐐨 k ω ſ σς"_qs);
}

// Long random texts of filler with a few mixed-case, non-ASCII and surrogate-pair pieces and a
// few copies of the term in any case, so that occurrences fall on every offset within and across
// the blocks that are screened at once, and most blocks are skipped.
TEST(CaseInsensitiveFinderTest, FindsWhatLoweringFindsAtEveryOffset) {
    const std::array<QString, 10> pieces = {"ab",    "B", u"İ"_qs, u"ß"_qs, u"ẞ"_qs,
                                            u"😀"_qs, "k", u"K"_qs, "bA",    "\n"};
    unsigned seed = 7;
    const auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int round = 0; round < 500; ++round) {
        QString term;
        for (unsigned count = 1 + next(3); count > 0; --count)
            term += pieces[next(pieces.size())];
        QString text;
        for (const qsizetype length = 20 + next(300); text.size() < length;) {
            const unsigned pick = next(40);
            text += pick == 0   ? (next(2) ? term.toUpper() : term)
                    : pick == 1 ? pieces[next(pieces.size())]
                                : QString(QChar(u'c' + next(20)));
        }
        SCOPED_TRACE(text.toStdString() + " / " + term.toStdString());
        EXPECT_EQ(occurrences(text, term), occurrencesByLowering(text, term));
    }
}

TEST(CaseInsensitiveFinderTest, EqualsComparesTheWholeText) {
    const CaseInsensitiveFinder finder(u"HOME");
    EXPECT_TRUE(finder.equals(u"home"));
    EXPECT_TRUE(finder.equals(u"HoMe"));
    EXPECT_FALSE(finder.equals(u"homework"));
    EXPECT_FALSE(finder.equals(u"hom"));
}
