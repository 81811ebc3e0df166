/*
 * Maps TranslateSource values to the channel words "editor" and "external", and back, through one
 * shared table.
 */
#include "channel/TranslateSource.h"

#include "channel/WireWords.h"

#include <array>

namespace zorvik {
namespace {

constexpr std::array<WireWord<TranslateSource>, 2> kWords{{
    {TranslateSource::Editor, "editor"},
    {TranslateSource::External, "external"},
}};

} // namespace

QString translateSourceWord(TranslateSource source) {
    return wireWordOf<TranslateSource>(kWords, source);
}

TranslateSource translateSourceFromWord(const QString& word) {
    // wireValueOf gives none for an unknown or empty word, and that none reads as External.
    return wireValueOf<TranslateSource>(kWords, word).value_or(TranslateSource::External);
}

} // namespace zorvik
