#pragma once

#include "app/core/markdown/MarkdownBlock.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlEngine>

namespace zorvik {

class MathRenderer;

// The blocks of one note's Markdown for the overview's list of delegates. Formulas appear as
// their TeX until the math renderer has drawn them, then as images of the "zorvikmath" provider.
class MarkdownBlocksModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a controller")
public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        LevelRole,
        HtmlRole,
        TextRole,
        MarkerRole,
        CheckedRole,
        RowsRole,
        SourceRole,
        ImageUrlRole,
        MathUrlRole,
        MathWidthRole,
        MathHeightRole,
    };

    static constexpr double kFontPixels = 18;

    explicit MarkdownBlocksModel(QObject* parent = nullptr);

    void setMarkdown(const QString& markdown);
    const QList<MarkdownBlock>& blocks() const { return blocks_; }
    // Formulas are asked of the renderer from then on; without one they stay TeX.
    void setMathRenderer(MathRenderer* renderer);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The block's inline text with every formula token replaced by its image or its TeX.
    QString resolvedHtml(const QString& html, const QStringList& formulas) const;

private:
    QString formulaHtml(const QString& tex) const;
    void requestFormulas();
    int drawnFormulasOf(const MarkdownBlock& block) const;
    void formulaReady();

    QString markdown_;
    QList<MarkdownBlock> blocks_;
    QList<int> drawnFormulas_; // per block, as last reported to the views
    QPointer<MathRenderer> renderer_;
};

} // namespace zorvik
