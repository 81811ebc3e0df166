#pragma once

#include "app/core/markdown/FormulaCache.h"

#include <QQuickImageProvider>

#include <memory>

namespace zorvik {

// "image://zorvikmath/<id>": a drawn formula, rasterised at the size asked for.
class MathImageProvider : public QQuickImageProvider {
public:
    explicit MathImageProvider(std::shared_ptr<FormulaCache> cache);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::shared_ptr<FormulaCache> cache_;
};

} // namespace zorvik
