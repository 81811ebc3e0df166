#pragma once

#include "app/features/ai_assist/domain/GenerationStream.h"

#include <memory>

namespace zorvik {

// Rewrites a text in its own language with a tone.
class ImprovementService {
public:
    virtual ~ImprovementService() = default;
    // language "es", "en", or anything else when unknown.
    virtual std::shared_ptr<GenerationStream> improve(const QString& text, const QString& language,
                                                      const QString& toneInstruction) = 0;
};

} // namespace zorvik
