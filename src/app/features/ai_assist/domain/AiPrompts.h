#pragma once

#include "channel/TranslationDirection.h"

#include <QString>

namespace zorvik {

// The Spanish system texts of the three AI services.
class AiPrompts {
public:
    static QString translatePrompt(TranslationDirection direction);
    static QString spellingPrompt();
    // language "es", "en", or anything else for a text whose language the model detects.
    static QString improveWithTonePrompt(const QString& language, const QString& toneInstruction);
};

} // namespace zorvik
