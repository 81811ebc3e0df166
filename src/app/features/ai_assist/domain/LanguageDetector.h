#pragma once

#include "channel/TranslationDirection.h"

#include <QString>

#include <optional>

namespace zorvik {

// Tells, without the model, whether a text is clearly Spanish or clearly English.
class LanguageDetector {
public:
    // esToEn for a Spanish text, enToEs for an English one, nothing when the evidence is weak.
    static std::optional<TranslationDirection> strongDirectionFor(const QString& text);
};

} // namespace zorvik
