#pragma once

#include "app/core/markdown/FormulaCache.h"
#include "ground/async/SerialWorker.h"

#include <QColor>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

namespace zorvik {

class MathJax;

// TeX formulas to SVG images through MathJax on a worker thread, cached per formula. request()
// never blocks; formulaReady() says that find() knows more. Formulas still waiting when the
// renderer goes are dropped.
class MathRenderer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kProviderName = "zorvikmath";
    static constexpr const char* kBundleResource = ":/zorvik/mathjax/mathjax-svg.js";

    MathRenderer(QString bundlePath, double fontPixels, QColor colour);
    ~MathRenderer() override;

    void request(const QString& tex, bool display);
    std::optional<RenderedFormula> find(const QString& tex, bool display) const;
    const std::shared_ptr<FormulaCache>& cache() const { return cache_; }

    // The on-screen size of an SVG from MathJax: its viewBox is in thousandths of an em.
    static QSizeF sizeOf(const QByteArray& svg, double fontPixels);

signals:
    void formulaReady();
    void loadFinished(bool ok, qint64 milliseconds);
    void renderRequested(const QString& id, const QString& tex, bool display);

private:
    void onRendered(const QString& id, const QString& svg);

    double fontPixels_;
    QColor colour_;
    std::shared_ptr<FormulaCache> cache_ = std::make_shared<FormulaCache>();
    QSet<QString> requested_;
    std::unique_ptr<MathJax> mathJax_; // the worker's only: its engine lives on that thread
    SerialWorker worker_{QStringLiteral("MathJax")};
};

} // namespace zorvik
