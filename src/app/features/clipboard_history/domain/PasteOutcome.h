#pragma once

#include "channel/ChannelArguments.h"

#include <QString>
#include <QVariant>

namespace zorvik {

enum class PasteOutcome { pasted, notTrusted, copiedOnly, failed };

// The host's answer to "clipboardPaste"; anything unknown, null included, is a failure.
inline PasteOutcome pasteOutcomeFromAnswer(const QVariant& answer) {
    const QString text = ChannelArguments::stringValue(answer).value_or(QString());
    if (text == QLatin1String("pasted"))
        return PasteOutcome::pasted;
    if (text == QLatin1String("notTrusted"))
        return PasteOutcome::notTrusted;
    if (text == QLatin1String("copiedOnly"))
        return PasteOutcome::copiedOnly;
    return PasteOutcome::failed;
}

} // namespace zorvik
