#pragma once

#include <QString>

#include <QtGlobal>

namespace zorvik {

// Tokens one model used in the current session window, as the local session logs record them.
// Sums saturate: a damaged log cannot wrap a count around.
struct ModelUsage {
    QString model; // the id as the logs write it
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 cacheReadTokens = 0;
    qint64 cacheCreationTokens = 0;

    qint64 total() const;
    void add(const ModelUsage& other);

    static qint64 saturatingAdd(qint64 a, qint64 b);

    bool operator==(const ModelUsage&) const = default;
};

} // namespace zorvik
