#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zorvik {

// A weekly limit that applies to one model only.
struct ScopedWeeklyLimit {
    QString name;           // the model's display name as the service writes it
    double utilization = 0; // fraction 0…1
    std::optional<QDateTime> resetsAt;

    bool operator==(const ScopedWeeklyLimit&) const = default;
};

} // namespace zorvik
