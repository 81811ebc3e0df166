/*
 * Checks which texts LanguageDetector::strongDirectionFor assigns a direction and which it leaves
 * as nullopt, across word counts, accents, inverted marks and word splitting.
 */
#include "app/features/ai_assist/domain/LanguageDetector.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

using Direction = std::optional<TranslationDirection>;
// esToEn marks text judged Spanish, and enToEs text judged English.
constexpr auto es = TranslationDirection::esToEn;
constexpr auto en = TranslationDirection::enToEs;

TEST(LanguageDetectorTest, DecidesOnlyOnStrongEvidence) {
    // A single accented letter, ñ, ü or an inverted mark decides Spanish even among English words,
    // as in "¡Hi there, my friend!".
    const struct {
        QString text;
        Direction expected;
    } cases[] = {
        {"", std::nullopt},
        {"the cat", std::nullopt},
        {"the cat sat", en},
        {"the a", en},
        {"no me", std::nullopt},
        {"hola", std::nullopt},
        {"hola mi amigo", es},
        {"The house is big", en},
        {"CANCIÓN", es},
        {"¿qué?", es},
        {"¡Hi there, my friend!", es},
        {"ping ñ", es},
        {"pingüino", es},
        // Decomposed accents count like composed ones.
        {QString::fromUtf8("cancio\xcc\x81n"), es},
        {QString::fromUtf8("E\xcc\x81xito"), es},
        // Digits, apostrophes and punctuation split words: "don't" is "don" and "t".
        {"don't go", std::nullopt},
        {"don't you", en},
        {"cat,dog;the", en},
        {"the 2cats 3dogs", en},
        {"de la casa", es},
        {"la house is red", std::nullopt},
        {"the casa de la", es},
    };
    // Streams the text into the failure message so a mismatch names its case.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageDetector::strongDirectionFor(c.text), c.expected) << c.text.toStdString();
}

} // namespace
} // namespace zorvik
