#pragma once

#include "app/features/ai_assist/domain/GenerationStream.h"

#include <memory>

namespace zorvik {

// Corrects a text in its own language.
class SpellingCorrectionService {
public:
    virtual ~SpellingCorrectionService() = default;
    virtual std::shared_ptr<GenerationStream> correct(const QString& text) = 0;
};

} // namespace zorvik
