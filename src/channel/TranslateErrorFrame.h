#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// A generation refused or failed: "headlessTranslateError" from the main engine, relayed as
// "translateError" to the panel (keys in TranslateKeys.h).
struct TranslateErrorFrame {
    // What both ends read when the message is missing, and what the host answers itself when
    // no engine can.
    static constexpr const char* kFailedMessage = "Translation failed. Try again.";

    QString message = QString::fromLatin1(kFailedMessage);
    // As in TranslateTokenFrame.
    std::optional<qint64> gen;

    // An absent gen is left out.
    QVariantMap toMap() const;
    // Lenient: a missing or mistyped message is kFailedMessage, a missing or mistyped gen none.
    static TranslateErrorFrame fromMap(const QVariant& arguments);

    bool operator==(const TranslateErrorFrame&) const = default;
};

} // namespace zorvik
