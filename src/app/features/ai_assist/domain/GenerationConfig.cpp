/*
 * Gives GenerationConfig a readable form, and a hash over the same three fields its defaulted
 * equality compares, so equal configs hash alike.
 */
#include "app/features/ai_assist/domain/GenerationConfig.h"

namespace zorvik {

QString GenerationConfig::toString() const {
    return QStringLiteral("GenerationConfig(temperature: ") + QString::number(temperature) +
           QStringLiteral(", maxTokens: ") + QString::number(maxTokens) +
           QStringLiteral(", topP: ") + QString::number(topP) + QStringLiteral(")");
}

size_t qHash(const GenerationConfig& config, size_t seed) {
    return qHashMulti(seed, config.temperature, config.maxTokens, config.topP);
}

} // namespace zorvik
