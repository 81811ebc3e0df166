#pragma once

#include "channel/TranslateMode.h"
#include "channel/TranslateSource.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zorvik {

// A new text for the translate panel: "translateShow" (keys in TranslateKeys.h).
struct TranslateShow {
    QString text; // empty when nothing was captured
    TranslateMode mode = TranslateMode::Translate;
    TranslateSource source = TranslateSource::External;

    QVariantMap toMap() const;
    // Lenient: a missing or mistyped value takes its default.
    static TranslateShow fromMap(const QVariant& arguments);

    bool operator==(const TranslateShow&) const = default;
};

} // namespace zorvik
