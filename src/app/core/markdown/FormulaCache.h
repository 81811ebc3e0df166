#pragma once

#include "app/core/markdown/RenderedFormula.h"

#include <QHash>
#include <QMutex>

#include <optional>

namespace zorvik {

// The formulas drawn so far, by id; read by the image provider on any thread.
class FormulaCache {
public:
    static QString idOf(const QString& tex, bool display);

    void insert(const QString& id, const RenderedFormula& formula) {
        QMutexLocker lock(&mutex_);
        formulas_.insert(id, formula);
    }
    std::optional<RenderedFormula> find(const QString& id) const {
        QMutexLocker lock(&mutex_);
        const auto found = formulas_.constFind(id);
        return found == formulas_.constEnd() ? std::nullopt : std::optional(*found);
    }

private:
    mutable QMutex mutex_;
    QHash<QString, RenderedFormula> formulas_;
};

} // namespace zorvik
