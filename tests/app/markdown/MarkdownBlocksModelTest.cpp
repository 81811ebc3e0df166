#include "app/core/markdown/MarkdownBlocksModel.h"
#include "app/core/markdown/MathRenderer.h"

#include "support/FutureWait.h"

#include <QFile>
#include <gtest/gtest.h>

#include <set>

using namespace zorvik;

namespace {

// Formulas drawn by the real MathJax bundle reach the views block by block: a block without a
// formula is never laid out again, each block with one changes once it is drawn.
TEST(MarkdownBlocksModelTest, ADrawnFormulaChangesOnlyItsBlock) {
    if (!QFile::exists(QString::fromLatin1(MathRenderer::kBundleResource)))
        GTEST_SKIP() << "built without the MathJax bundle";
    MathRenderer renderer(QString::fromLatin1(MathRenderer::kBundleResource), 18, Qt::white);
    MarkdownBlocksModel model;
    model.setMarkdown("Plain words.\n\nInline $x^2$ here.\n\n$$\\frac{a}{b}$$\n\nMore words.\n");
    ASSERT_EQ(model.rowCount(), 4);
    std::multiset<int> changed;
    QObject::connect(&model, &MarkdownBlocksModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         for (int row = from.row(); row <= to.row(); ++row)
                             changed.insert(row);
                     });
    model.setMathRenderer(&renderer);

    const auto html = [&](int row) {
        return model.data(model.index(row), MarkdownBlocksModel::HtmlRole).toString();
    };
    const auto mathUrl = [&](int row) {
        return model.data(model.index(row), MarkdownBlocksModel::MathUrlRole).toString();
    };
    ASSERT_TRUE(test::waitUntil(
        [&] { return html(1).contains("image://zorvikmath/") && !mathUrl(2).isEmpty(); }, 30000));
    EXPECT_EQ(changed, (std::multiset<int>{1, 2}));
}

} // namespace
