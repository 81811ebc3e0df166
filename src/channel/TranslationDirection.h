#pragma once

#include <QString>

#include <optional>

namespace zorvik {

// Which way a translation goes: "enToEs", "esToEn" or "auto" on the channel.
enum class TranslationDirection {
    enToEs,
    esToEn,
    // "auto" on the channel (a reserved word in C++).
    autoDetect,
};

QString translationDirectionName(TranslationDirection direction);
// None for a word the set does not have, an empty one included.
std::optional<TranslationDirection> translationDirectionFromName(const QString& name);

} // namespace zorvik
