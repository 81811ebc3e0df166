/*
 * Builds the texts of the Claude usage lines from utilization fractions, reset times and token
 * counts. The controller calls these from render() and stores the results in its lines.
 */
#include "runner/menu/AgentUsageTexts.h"

#include <QLocale>

#include <cmath>

namespace zorvik::AgentUsageTexts {
namespace {

// The reset clock in local time, formatted through the user's locale.
QString resetClock(const QDateTime& at) {
    return QLocale().toString(at.toLocalTime().time(), QStringLiteral("HH:mm"));
}

// The weekday is always in US English, whatever the user's locale.
QString resetDayAndClock(const QDateTime& at) {
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(at.toLocalTime(), QStringLiteral("ddd HH:mm"));
}

QString withReset(const QString& head, long percentage, const std::optional<QString>& reset) {
    QString line = head + QString::number(percentage);
    // Without a reset the line ends at the percent sign, as "Session 42%"; with one it reads
    // "Session 42% · resets 14:30".
    return reset ? line + QStringLiteral("% · resets ") + *reset : line + '%';
}

} // namespace

// Rounds halves away from zero: 0.125 gives 12.5 and so 13.
long percent(double fraction) {
    return std::lround(fraction * 100.0);
}

QString sessionLine(double utilization, const std::optional<QDateTime>& resetsAt) {
    return withReset(QStringLiteral("Session "), percent(utilization),
                     resetsAt ? std::optional(resetClock(*resetsAt)) : std::nullopt);
}

QString weeklyLine(const std::optional<double>& utilization,
                   const std::optional<QDateTime>& resetsAt) {
    // No weekly figure gives an empty line.
    if (!utilization)
        return {};
    return withReset(QStringLiteral("Week "), percent(*utilization),
                     resetsAt ? std::optional(resetDayAndClock(*resetsAt)) : std::nullopt);
}

QString scopedLine(const ScopedWeeklyLimit& limit) {
    return limit.name + QStringLiteral(": ") + QString::number(percent(limit.utilization)) +
           QStringLiteral("% used this week");
}

QString modelTokens(const ModelUsage& usage) {
    // Input counts plain, cache-read and cache-creation tokens together.
    const qint64 input = ModelUsage::saturatingAdd(
        usage.inputTokens,
        ModelUsage::saturatingAdd(usage.cacheReadTokens, usage.cacheCreationTokens));
    return tokenCount(input) + QStringLiteral(" in · ") + tokenCount(usage.outputTokens) +
           QStringLiteral(" out");
}

QString tokenCount(qint64 tokens) {
    // 999 stays "999", 1500 shows "1.5K" and 2500000 shows "2.5M".
    if (tokens < 1000)
        return QString::number(tokens);
    if (tokens < 1000000)
        return QString::asprintf("%.1fK", double(tokens) / 1000.0);
    return QString::asprintf("%.1fM", double(tokens) / 1000000.0);
}

} // namespace zorvik::AgentUsageTexts
