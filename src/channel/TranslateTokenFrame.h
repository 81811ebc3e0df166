#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// One piece of a generation's answer: "headlessTranslateToken" from the main engine, relayed
// as "translateToken" to the panel (keys in TranslateKeys.h).
struct TranslateTokenFrame {
    QString token;
    // The request's generation number; the host always stamps one, the panel accepts a frame
    // without it.
    std::optional<qint64> gen;

    // An absent gen is left out.
    QVariantMap toMap() const;
    // Lenient: a missing or mistyped value takes its default (empty, none).
    static TranslateTokenFrame fromMap(const QVariant& arguments);

    bool operator==(const TranslateTokenFrame&) const = default;
};

} // namespace zorvik
