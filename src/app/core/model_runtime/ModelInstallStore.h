#pragma once

#include "app/core/model_runtime/ModelInstallRecord.h"

#include <QString>

#include <optional>

namespace zorvik {

// The record of the active model, a JSON file replaced atomically so a crash never leaves half
// a record behind.
class ModelInstallStore {
public:
    explicit ModelInstallStore(QString recordPath);

    // Nothing when there is no record; an unreadable record counts as none.
    std::optional<ModelInstallRecord> load() const;
    // Throws std::runtime_error when the record cannot be written.
    void save(const ModelInstallRecord& record) const;
    // Throws std::runtime_error when an existing record cannot be removed.
    void clear() const;

private:
    QString path_;
};

} // namespace zorvik
