#pragma once

#include "runner/usage/ModelUsage.h"
#include "runner/usage/ScopedWeeklyLimit.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zorvik {

// The texts of the agent usage rows.
namespace AgentUsageTexts {

// A fraction as a whole percentage, halves away from zero.
long percent(double fraction);

// "Session 42% · resets 14:05" (the reset time in the user's locale).
QString sessionLine(double utilization, const std::optional<QDateTime>& resetsAt);
// "Week 80% · resets Mon 09:30" (English day names); empty without a weekly figure.
QString weeklyLine(const std::optional<double>& utilization,
                   const std::optional<QDateTime>& resetsAt);
// "Alpha: 55% used this week".
QString scopedLine(const ScopedWeeklyLimit& limit);
// "1.0K in · 12 out": input counts every kind of input token, cached ones too.
QString modelTokens(const ModelUsage& usage);
// 999, 1.2K, 2.5M.
QString tokenCount(qint64 tokens);

} // namespace AgentUsageTexts
} // namespace zorvik
