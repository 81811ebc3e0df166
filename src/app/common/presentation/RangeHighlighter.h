#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QVariantList>

#include <memory>

namespace zorvik {

class RangeFormatter;

// Paints ranges of a plain-text TextEdit (black on yellow at half opacity by default). The text
// stays plain: the ranges are formats on the document, never markup in the text.
class RangeHighlighter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    // Flat [start, end, start, end, ...] in UTF-16 offsets of the whole text.
    Q_PROPERTY(QVariantList ranges READ ranges WRITE setRanges NOTIFY rangesChanged)
public:
    explicit RangeHighlighter(QObject* parent = nullptr);
    ~RangeHighlighter() override;

    QQuickTextDocument* document() const { return document_; }
    void setDocument(QQuickTextDocument* document);
    const QVariantList& ranges() const { return ranges_; }
    void setRanges(const QVariantList& ranges);

signals:
    void documentChanged();
    void rangesChanged();

private:
    QPointer<QQuickTextDocument> document_;
    QVariantList ranges_;
    std::unique_ptr<RangeFormatter> formatter_;
};

} // namespace zorvik
