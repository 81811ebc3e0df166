#include "runner/usage/ModelUsage.h"

#include <limits>

namespace zorvik {

qint64 ModelUsage::saturatingAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 ModelUsage::total() const {
    return saturatingAdd(saturatingAdd(inputTokens, outputTokens),
                         saturatingAdd(cacheReadTokens, cacheCreationTokens));
}

void ModelUsage::add(const ModelUsage& other) {
    inputTokens = saturatingAdd(inputTokens, other.inputTokens);
    outputTokens = saturatingAdd(outputTokens, other.outputTokens);
    cacheReadTokens = saturatingAdd(cacheReadTokens, other.cacheReadTokens);
    cacheCreationTokens = saturatingAdd(cacheCreationTokens, other.cacheCreationTokens);
}

} // namespace zorvik
