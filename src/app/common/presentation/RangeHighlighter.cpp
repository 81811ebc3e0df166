/*
 * Highlights ranges set from QML in a TextEdit's document: RangeHighlighter keeps the flat range
 * list and owns a RangeFormatter, a syntax highlighter that formats them block by block.
 */
#include "app/common/presentation/RangeHighlighter.h"

#include <QSyntaxHighlighter>
#include <QTextDocument>

#include <algorithm>

namespace zorvik {

class RangeFormatter : public QSyntaxHighlighter {
public:
    // Not a child of the document: the highlighter owns it, and the document may go first.
    explicit RangeFormatter(QTextDocument* document)
        : QSyntaxHighlighter(static_cast<QObject*>(nullptr)) {
        setDocument(document);
        format_.setBackground(QColor(255, 235, 59, 128));
        format_.setForeground(Qt::black);
    }

    void setRanges(QList<std::pair<int, int>> ranges) {
        ranges_ = std::move(ranges);
        rehighlight();
    }

protected:
    void highlightBlock(const QString& text) override {
        const int blockStart = currentBlock().position();
        const int blockEnd = blockStart + int(text.size());
        for (const auto& [start, end] : ranges_) {
            // Ranges use whole-text offsets with an exclusive end, clipped to this block and
            // shifted to block-relative: a block at 5 with 10 characters and the range (3, 8)
            // formats 3 characters from 0.
            const int from = std::max(start, blockStart);
            const int to = std::min(end, blockEnd);
            if (from < to)
                setFormat(from - blockStart, to - from, format_);
        }
    }

private:
    QTextCharFormat format_;
    QList<std::pair<int, int>> ranges_;
};

RangeHighlighter::RangeHighlighter(QObject* parent) : QObject(parent) {}

RangeHighlighter::~RangeHighlighter() = default;

void RangeHighlighter::setDocument(QQuickTextDocument* document) {
    if (document_ == document)
        return;
    document_ = document;
    formatter_ = document ? std::make_unique<RangeFormatter>(document->textDocument()) : nullptr;
    // Reapplies the stored ranges to the new formatter; since they equal themselves, rangesChanged
    // is not sent.
    setRanges(ranges_);
    emit documentChanged();
}

void RangeHighlighter::setRanges(const QVariantList& ranges) {
    const bool changed = ranges_ != ranges;
    ranges_ = ranges;
    if (formatter_) {
        QList<std::pair<int, int>> pairs;
        // Values are read two at a time; a trailing odd value is ignored, so [3, 8, 10] gives only
        // (3, 8).
        for (qsizetype i = 0; i + 1 < ranges.size(); i += 2)
            pairs.append({ranges.at(i).toInt(), ranges.at(i + 1).toInt()});
        formatter_->setRanges(pairs);
    }
    if (changed)
        emit rangesChanged();
}

} // namespace zorvik
