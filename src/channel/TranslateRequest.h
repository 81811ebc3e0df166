#pragma once

#include "channel/TranslateMode.h"
#include "channel/TranslationDirection.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// One generation the translate panel asks for: "translateRequest" to the host, relayed with the
// same keys (TranslateKeys.h) as "headlessTranslate" to the main engine.
struct TranslateRequest {
    QString text;
    // None for a direction word the set does not have; sent as an empty word.
    std::optional<TranslationDirection> direction;
    TranslateMode mode = TranslateMode::Translate;
    QString tone;
    qint64 gen = 0;

    // All five keys, always.
    QVariantMap toMap() const;
    // Lenient: a missing key or a value of another type takes its default.
    static TranslateRequest fromMap(const QVariant& arguments);
    // As fromMap, but none unless "text" and "direction" are Strings: the host refuses the
    // panel's request without them.
    static std::optional<TranslateRequest> fromMapWithTextAndDirection(const QVariant& arguments);

    bool operator==(const TranslateRequest&) const = default;
};

} // namespace zorvik
