#pragma once

#include <QString>

namespace zorvik {

// Which way a translation goes; travels on the channel as its name.
enum class TranslationDirection {
    enToEs,
    esToEn,
    // "auto" on the channel (a reserved word in C++).
    autoDetect,
};

inline QString translationDirectionName(TranslationDirection direction) {
    switch (direction) {
    case TranslationDirection::enToEs:
        return QStringLiteral("enToEs");
    case TranslationDirection::esToEn:
        return QStringLiteral("esToEn");
    case TranslationDirection::autoDetect:
        break;
    }
    return QStringLiteral("auto");
}

} // namespace zorvik
