#include "app/core/markdown/MarkdownParser.h"

#include "support/QStringPrinter.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace zorvik;
using Kind = MarkdownBlock::Kind;

namespace {

QString describe(const QList<MarkdownBlock>& blocks) {
    static const QMap<Kind, QString> names = {
        {Kind::paragraph, "p"},   {Kind::heading, "h"},        {Kind::code, "code"},
        {Kind::quote, "quote"},   {Kind::bulletItem, "li"},    {Kind::numberedItem, "ol"},
        {Kind::taskItem, "task"}, {Kind::radioItem, "radio"},  {Kind::table, "table"},
        {Kind::rule, "hr"},       {Kind::displayMath, "math"}, {Kind::image, "img"}};
    QStringList parts;
    for (const MarkdownBlock& b : blocks) {
        QString part = names.value(b.kind);
        if (b.kind == Kind::heading || b.level > 0)
            part += QString::number(b.level);
        if (!b.marker.isEmpty())
            part += "(" + b.marker + ")";
        if (b.kind == Kind::taskItem || b.kind == Kind::radioItem)
            part += b.checked ? "[x]" : "[ ]";
        if (b.kind == Kind::table) {
            QStringList rows;
            for (const QStringList& row : b.rows)
                rows << row.join("|");
            part += "{" + rows.join("/") + "}";
        } else {
            part += ":" + b.text;
        }
        if (!b.formulas.isEmpty())
            part += " $" + b.formulas.join("$,$") + "$";
        parts << part;
    }
    return parts.join("\n");
}

} // namespace

TEST(MarkdownParserTest, BlocksOfATableOfInputs) {
    const QString f0 = MarkdownBlock::formulaToken(0);
    struct Case {
        const char* markdown;
        QString blocks;
    };
    const QList<Case> cases = {
        {"# Title\n### Small", "h1:Title\nh3:Small"},
        {"one\ntwo\n\nthree", "p:one two\np:three"},
        {"line  \nbreak", "p:line<br>break"},
        {"**b** *i* ~~s~~ `c`",
         "p:<b>b</b> <i>i</i> <s>s</s> <code style=\"background-color:#33808080\">c</code>"},
        {"- a\n  - b\n- c", "li:a\nli1:b\nli:c"},
        {"3. x\n4. y", "ol(3.):x\nol(4.):y"},
        {"- [x] done\n- [ ] open", "task[x]:done\ntask[ ]:open"},
        {"- (x) yes\n- ( ) no", "radio[x]:yes\nradio[ ]:no"},
        {"| a | b |\n|---|---|\n| 1 | **2** |", "table{a|b/1|<b>2</b>}"},
        {"```cpp\nint x = 1 < 2;\n```", "code(cpp):int x = 1 < 2;\n"},
        {"> quoted", "quote:quoted"},
        {"---", "hr:"},
        {"Euler $e^{i\\pi}+1=0$ ok", "p:Euler " + f0 + " ok $e^{i\\pi}+1=0$"},
        {"before\n$$\\int_0^1 x\\,dx$$\nafter", "p:before \nmath:\\int_0^1 x\\,dx\np: after"},
        {"<b>bold?</b> <script>x()</script>",
         "p:&lt;b&gt;bold?&lt;/b&gt; &lt;script&gt;x()&lt;/script&gt;"},
        {"![logo](https://evil.example/t.png)",
         "p:<span style=\"color:#9e9e9e\">[image: logo]</span>"},
        {"![local](/tmp/pic.png)", "img:local"},
        {"[ok](https://a.example) [bad](javascript:alert(1))",
         "p:<a href=\"https://a.example\">ok</a> bad"},
        {"==marked== and [[source]]",
         "p:<span style=\"background-color:#80ffeb3b;color:#000000\">marked</span> and "
         "<span style=\"background-color:#40607d8b;color:#b0bec5\">&nbsp;source&nbsp;</span>"},
        {"`a==b==c`",
         "p:<code style=\"background-color:#33808080\">a&#61;&#61;b&#61;&#61;c</code>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markdown);
        EXPECT_EQ(describe(MarkdownParser::parse(c.markdown)), c.blocks);
    }
}

TEST(MarkdownParserTest, BlocksKeepTheirSourceForCopying) {
    const QList<MarkdownBlock> blocks =
        MarkdownParser::parse("## Head\n\n- [x] task\n\n```\ncode\n```\n\n| a |\n|---|\n| 1 |");
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks[0].source, "## Head\n");
    EXPECT_EQ(blocks[1].source, "- [x] task\n");
    EXPECT_EQ(blocks[2].source, "```\ncode\n```\n");
    EXPECT_EQ(blocks[3].source, "| a |\n| 1 |\n");
}

TEST(MarkdownParserTest, TheFormulaTokenCannotBeForgedByTheNote) {
    const QString forged = QChar(0xFFF9) + QString("0") + QChar(0xFFFB);
    const QList<MarkdownBlock> blocks = MarkdownParser::parse("x " + forged + " y");
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].text, "x 0 y");
    EXPECT_TRUE(blocks[0].formulas.isEmpty());
}
