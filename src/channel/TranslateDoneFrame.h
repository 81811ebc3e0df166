#pragma once

#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// The end of a generation's answer: "headlessTranslateDone" from the main engine, relayed as
// "translateDone" to the panel (keys in TranslateKeys.h).
struct TranslateDoneFrame {
    // As in TranslateTokenFrame.
    std::optional<qint64> gen;

    // An absent gen is left out.
    QVariantMap toMap() const;
    // Lenient: a missing or mistyped gen is none.
    static TranslateDoneFrame fromMap(const QVariant& arguments);

    bool operator==(const TranslateDoneFrame&) const = default;
};

} // namespace zorvik
