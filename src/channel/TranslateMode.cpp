/*
 * Maps each TranslateMode to its channel word and back through one shared table of pairs.
 */
#include "channel/TranslateMode.h"

#include "channel/WireWords.h"

#include <array>

namespace zorvik {
namespace {

// Both directions read this table, so a new mode needs its pair here to be sent or read.
constexpr std::array<WireWord<TranslateMode>, 3> kWords{{
    {TranslateMode::Translate, "translate"},
    {TranslateMode::Spelling, "spelling"},
    {TranslateMode::Improve, "improve"},
}};

} // namespace

QString translateModeWord(TranslateMode mode) {
    return wireWordOf<TranslateMode>(kWords, mode);
}

TranslateMode translateModeFromWord(const QString& word) {
    // A word the table lacks gives no value, which value_or turns into Translate.
    return wireValueOf<TranslateMode>(kWords, word).value_or(TranslateMode::Translate);
}

} // namespace zorvik
