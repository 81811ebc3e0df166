#include "runner/tools/TemperatureRules.h"

#include <QMap>

#include <array>

namespace zorvik {
namespace {

struct Rule {
    const char* driver;
    // Labels in order of preference; empty = every input of the chip counts.
    std::array<const char*, 2> labels;
    bool lastResort;
};

constexpr std::array<Rule, 5> kRules{{
    {"coretemp", {"Package id 0", nullptr}, false},
    {"k10temp", {"Tdie", "Tctl"}, false},
    {"zenpower", {"Tdie", "Tctl"}, false},
    {"cpu_thermal", {nullptr, nullptr}, true},
    {"acpitz", {nullptr, nullptr}, true},
}};

const Rule* ruleFor(const QString& driver) {
    for (const Rule& rule : kRules)
        if (driver == QLatin1String(rule.driver))
            return &rule;
    return nullptr;
}

// The index of the label in the rule's preference list (0 for a rule that takes every input);
// none for a label the rule does not take.
std::optional<int> preference(const Rule& rule, const QString& label) {
    if (!rule.labels[0])
        return 0;
    for (int i = 0; i < int(rule.labels.size()); ++i)
        if (rule.labels[i] && label == QLatin1String(rule.labels[i]))
            return i;
    return std::nullopt;
}

bool sane(double celsius) {
    return celsius > TemperatureRules::kMinimumCelsius &&
           celsius < TemperatureRules::kMaximumCelsius;
}

std::optional<double> meanOfChosen(const QList<TemperatureReading>& readings, bool lastResort) {
    // Per chip, the best preference that has a sane reading.
    QMap<int, int> best;
    for (const TemperatureReading& r : readings) {
        const Rule* rule = ruleFor(r.driver);
        if (!rule || rule->lastResort != lastResort || !sane(r.celsius))
            continue;
        const std::optional<int> rank = preference(*rule, r.label);
        if (rank && (!best.contains(r.device) || *rank < best[r.device]))
            best[r.device] = *rank;
    }
    double sum = 0;
    int count = 0;
    for (const TemperatureReading& r : readings) {
        const Rule* rule = ruleFor(r.driver);
        if (!rule || rule->lastResort != lastResort || !sane(r.celsius) ||
            !best.contains(r.device) || preference(*rule, r.label) != best[r.device])
            continue;
        sum += r.celsius;
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

} // namespace

bool TemperatureRules::knowsDriver(const QString& driver) {
    return ruleFor(driver) != nullptr;
}

bool TemperatureRules::wantsLabel(const QString& driver, const QString& label) {
    const Rule* rule = ruleFor(driver);
    return rule && preference(*rule, label).has_value();
}

std::optional<double> TemperatureRules::socTemperature(const QList<TemperatureReading>& readings) {
    if (const std::optional<double> processor = meanOfChosen(readings, false))
        return processor;
    return meanOfChosen(readings, true);
}

} // namespace zorvik
