/*
 * Maps each TranslationDirection to its channel word and back through one table. The autoDetect
 * value travels as "auto".
 */
#include "channel/TranslationDirection.h"

#include "channel/WireWords.h"

#include <array>

namespace zorvik {
namespace {

constexpr std::array<WireWord<TranslationDirection>, 3> kWords{{
    {TranslationDirection::enToEs, "enToEs"},
    {TranslationDirection::esToEn, "esToEn"},
    {TranslationDirection::autoDetect, "auto"},
}};

} // namespace

QString translationDirectionName(TranslationDirection direction) {
    return wireWordOf<TranslationDirection>(kWords, direction);
}

std::optional<TranslationDirection> translationDirectionFromName(const QString& name) {
    // There is no default here: the match is exact and case-sensitive, so "AUTO" or an empty word
    // gives none.
    return wireValueOf<TranslationDirection>(kWords, name);
}

} // namespace zorvik
