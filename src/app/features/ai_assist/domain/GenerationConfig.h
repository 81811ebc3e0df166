#pragma once

#include <QHashFunctions>
#include <QString>

namespace zorvik {

// Sampling settings of one generation. Only the temperature reaches the runtime.
struct GenerationConfig {
    double temperature = 0.7;
    int maxTokens = 1024;
    double topP = 0.95;

    bool operator==(const GenerationConfig&) const = default;

    QString toString() const;
};

size_t qHash(const GenerationConfig& config, size_t seed = 0);

} // namespace zorvik
