/*
 * Exposes the blocks that MarkdownParser makes from one note to QML as list rows, with one role
 * per field. Setting the Markdown resets the model and asks the math renderer for every display
 * and inline formula. Each formulaReady signal then recounts the drawn formulas of each block, and
 * only rows whose count changed emit dataChanged. data resolves inline formula tokens on every
 * read, into an img of the rendered formula or an escaped code span of its TeX.
 */
#include "app/core/markdown/MarkdownBlocksModel.h"

#include "app/core/markdown/MarkdownParser.h"
#include "app/core/markdown/MathRenderer.h"

#include <QRegularExpression>

namespace zorvik {
namespace {

using Kind = MarkdownBlock::Kind;

// These are the kind strings the delegates receive. The item kinds map to shorter names ("bullet",
// "numbered", "task", "radio"), and displayMath maps to "math".
QString kindName(Kind kind) {
    switch (kind) {
    case Kind::paragraph:
        return QStringLiteral("paragraph");
    case Kind::heading:
        return QStringLiteral("heading");
    case Kind::code:
        return QStringLiteral("code");
    case Kind::quote:
        return QStringLiteral("quote");
    case Kind::bulletItem:
        return QStringLiteral("bullet");
    case Kind::numberedItem:
        return QStringLiteral("numbered");
    case Kind::taskItem:
        return QStringLiteral("task");
    case Kind::radioItem:
        return QStringLiteral("radio");
    case Kind::table:
        return QStringLiteral("table");
    case Kind::rule:
        return QStringLiteral("rule");
    case Kind::displayMath:
        return QStringLiteral("math");
    case Kind::image:
        return QStringLiteral("image");
    }
    // Reached only for a value outside the enum, giving an empty string.
    return {};
}

} // namespace

MarkdownBlocksModel::MarkdownBlocksModel(QObject* parent) : QAbstractListModel(parent) {}

void MarkdownBlocksModel::setMarkdown(const QString& markdown) {
    // Unchanged text is skipped only when it produced blocks. Unchanged text that produced none,
    // such as the empty string, resets again.
    if (markdown == markdown_ && !blocks_.isEmpty())
        return;
    beginResetModel();
    markdown_ = markdown;
    blocks_ = markdown.isEmpty() ? QList<MarkdownBlock>() : MarkdownParser::parse(markdown);
    endResetModel();
    // Runs after endResetModel, so drawnFormulas_ is rebuilt to match the new blocks_ row for row.
    requestFormulas();
}

void MarkdownBlocksModel::setMathRenderer(MathRenderer* renderer) {
    // Drops only this model's connections to the old renderer before switching.
    if (renderer_)
        disconnect(renderer_, nullptr, this, nullptr);
    renderer_ = renderer;
    if (renderer_)
        connect(renderer_, &MathRenderer::formulaReady, this, &MarkdownBlocksModel::formulaReady);
    requestFormulas();
}

void MarkdownBlocksModel::requestFormulas() {
    // Records each block's drawn count first, so formulaReady compares against what the views saw
    // after the reset, even with no renderer.
    drawnFormulas_.clear();
    for (const MarkdownBlock& block : blocks_)
        drawnFormulas_.append(drawnFormulasOf(block));
    if (!renderer_)
        return;
    for (const MarkdownBlock& block : blocks_) {
        // Display math is requested by the block's text, and inline formulas come from the block's
        // formula list.
        if (block.kind == Kind::displayMath)
            renderer_->request(block.text, true);
        for (const QString& tex : block.formulas)
            renderer_->request(tex, false);
    }
}

int MarkdownBlocksModel::drawnFormulasOf(const MarkdownBlock& block) const {
    if (!renderer_)
        return 0;
    // Counts the formulas the renderer already has. For example, a display block whose math is
    // drawn, with two inline formulas of which one is drawn, gives 2.
    int drawn = block.kind == Kind::displayMath && renderer_->find(block.text, true) ? 1 : 0;
    for (const QString& tex : block.formulas)
        drawn += renderer_->find(tex, false) ? 1 : 0;
    return drawn;
}

// Only the blocks that gained a formula change: laying out every block of a long note again for
// each formula that arrives would keep the GUI thread busy for as long as MathJax works.
void MarkdownBlocksModel::formulaReady() {
    // Every row is rescanned on each signal. This costs a renderer lookup per formula, but a
    // change is emitted only where a count moved.
    for (int row = 0; row < blocks_.size(); ++row) {
        const int drawn = drawnFormulasOf(blocks_.at(row));
        if (drawn == drawnFormulas_.at(row))
            continue;
        drawnFormulas_[row] = drawn;
        emit dataChanged(index(row), index(row));
    }
}

int MarkdownBlocksModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invalid root index has children.
    return parent.isValid() ? 0 : int(blocks_.size());
}

QVariant MarkdownBlocksModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= blocks_.size())
        return {};
    const MarkdownBlock& block = blocks_.at(index.row());
    // Looked up once per call for the three math roles; the other roles ignore it.
    const std::optional<RenderedFormula> math = block.kind == Kind::displayMath && renderer_
                                                    ? renderer_->find(block.text, true)
                                                    : std::nullopt;
    switch (role) {
    case KindRole:
        return kindName(block.kind);
    case LevelRole:
        return block.level;
    case HtmlRole:
        return resolvedHtml(block.text, block.formulas);
    case TextRole:
        return block.text;
    case MarkerRole:
        return block.marker;
    case CheckedRole:
        return block.checked;
    case RowsRole: {
        QVariantList rows;
        for (const QStringList& row : block.rows) {
            QStringList cells;
            for (const QString& cell : row)
                cells.append(resolvedHtml(cell, block.formulas));
            rows.append(cells);
        }
        return rows;
    }
    case SourceRole:
        return block.source;
    case ImageUrlRole:
        return block.imageUrl;
    case MathUrlRole:
        return math ? math->url : QString();
    case MathWidthRole:
        // The width and height stay 0 until the renderer has drawn the formula.
        return math ? math->size.width() : 0.0;
    case MathHeightRole:
        return math ? math->size.height() : 0.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> MarkdownBlocksModel::roleNames() const {
    return {{KindRole, "kind"},       {LevelRole, "level"},         {HtmlRole, "html"},
            {TextRole, "text"},       {MarkerRole, "marker"},       {CheckedRole, "checked"},
            {RowsRole, "rows"},       {SourceRole, "source"},       {ImageUrlRole, "imageUrl"},
            {MathUrlRole, "mathUrl"}, {MathWidthRole, "mathWidth"}, {MathHeightRole, "mathHeight"}};
}

QString MarkdownBlocksModel::resolvedHtml(const QString& html, const QStringList& formulas) const {
    if (formulas.isEmpty())
        return html;
    // Matches the token of MarkdownBlock::formulaToken: U+FFF9, the decimal index, then U+FFFB.
    static const QRegularExpression token(QStringLiteral("\\x{FFF9}(\\d+)\\x{FFFB}"));
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(html)) {
        out += html.mid(last, match.capturedStart() - last);
        const int n = match.captured(1).toInt();
        // A token whose index falls outside the list is left out of the output.
        if (n >= 0 && n < formulas.size())
            out += formulaHtml(formulas.at(n));
        last = match.capturedEnd();
    }
    out += html.mid(last);
    return out;
}

QString MarkdownBlocksModel::formulaHtml(const QString& tex) const {
    const std::optional<RenderedFormula> math =
        renderer_ ? renderer_->find(tex, false) : std::nullopt;
    if (!math)
        return QStringLiteral("<code>$") + tex.toHtmlEscaped() + QStringLiteral("$</code>");
    // Width and height are rounded to whole pixels for the img attributes.
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" "
                          "style=\"vertical-align:middle\">")
        .arg(math->url)
        .arg(qRound(math->size.width()))
        .arg(qRound(math->size.height()));
}

} // namespace zorvik
