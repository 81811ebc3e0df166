#pragma once

#include "runner/usage/ModelUsage.h"
#include "runner/usage/ScopedWeeklyLimit.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace zorvik {

// One successful usage answer with the local token breakdown of the session window.
struct AgentUsage {
    double sessionUtilization = 0; // fraction of the five-hour limit, 0…1
    std::optional<QDateTime> sessionResetsAt;
    std::optional<double> weeklyUtilization; // fraction of the seven-day limit
    std::optional<QDateTime> weeklyResetsAt;
    QList<ScopedWeeklyLimit> scopedWeekly; // in the order of the answer
    QList<ModelUsage> models;              // largest total first

    bool operator==(const AgentUsage&) const = default;
};

} // namespace zorvik
