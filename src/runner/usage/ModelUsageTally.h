#pragma once

#include "runner/usage/ModelUsage.h"

#include <QHash>
#include <QList>

#include <memory>
#include <string_view>

namespace zorvik {

// Sums the token counts of session-log lines per model, from the window start on.
//
// The logging tool writes one reply on several lines (one per content block), each repeating the
// reply's usage; a reply is therefore counted once, keyed by its message id and request id, with
// the counts of its line that has the most output tokens. Lines without a message id count each.
class ModelUsageTally {
public:
    // Bytes that must be readable after every line handed to addLine (the JSON reader reads
    // ahead in blocks); their content does not matter.
    static const size_t kPadding;

    explicit ModelUsageTally(qint64 sinceMSecs);
    ~ModelUsageTally();

    // One line without its line feed. Lines that are not UTF-8 JSON objects with a model, a
    // usage object and a time stamp from the window start on are skipped.
    void addLine(std::string_view line, size_t readable);

    QHash<QString, ModelUsage> byModel() const;
    QList<ModelUsage> largestFirst() const;

private:
    struct Parser;

    std::unique_ptr<Parser> parser_;
    qint64 sinceMSecs_;
    QHash<QString, ModelUsage> unkeyed_;
    QHash<QByteArray, ModelUsage> replies_;
};

} // namespace zorvik
