#include "app/common/presentation/TextFill.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextOption>
#include <gtest/gtest.h>

using namespace zorvik;

namespace {

constexpr qreal kWidth = 288;
constexpr qreal kHeight = 296;

QFont cardFont() {
    QFont font = QGuiApplication::font();
    font.setPixelSize(15);
    return font;
}

// The height of `text` laid out as a read-only wrapping field lays it out.
qreal laidOutHeight(const QString& text, const QFont& font) {
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setUseDesignMetrics(true);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setTextWidth(kWidth);
    document.setPlainText(text);
    return document.documentLayout()->documentSize().height();
}

} // namespace

// A long text's leading part fills the box, whatever its glyphs, and is not much more than
// that: glyphs twice as wide leave about half as much. A text that fits is given whole.
TEST(TextFillTest, TheLeadingPartFillsTheBoxAndLittleMore) {
    QString words;
    for (int i = 0; words.size() < 4000; ++i)
        words += QStringLiteral("plans for the next week ") + (i % 12 == 11 ? "\n" : "");
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"narrow glyphs, one unbroken run", QString(6000, u'i')},
        {"wide glyphs", QString(6000, u'W')},
        {"words and lines", words},
        {"short lines", QString("a\n").repeated(400)},
        {"emoji, surrogate pairs", QString("🙂").repeated(3000)},
    };
    const QFont font = cardFont();
    const qreal line = QFontMetricsF(font).lineSpacing();
    const TextFill fill;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString part = fill.leadingPart(c.text, font, kWidth, kHeight);
        ASSERT_LT(part.size(), c.text.size());
        EXPECT_TRUE(c.text.startsWith(part));
        EXPECT_FALSE(part.back().isHighSurrogate());
        const qreal height = laidOutHeight(part, font);
        EXPECT_GE(height, kHeight);
        EXPECT_LE(height, kHeight * 1.5 + line);
    }
    const qsizetype narrow = fill.leadingPart(cases[0].text, font, kWidth, kHeight).size();
    const qsizetype wide = fill.leadingPart(cases[1].text, font, kWidth, kHeight).size();
    EXPECT_LT(wide * 2, narrow);

    const QString shortText = QStringLiteral("a few words\nand a line");
    EXPECT_EQ(fill.leadingPart(shortText, font, kWidth, kHeight), shortText);
    EXPECT_EQ(fill.leadingPart(QString(), font, kWidth, kHeight), QString());
}
