#pragma once

#include "app/features/ai_assist/domain/GenerationStream.h"
#include "channel/TranslationDirection.h"

#include <memory>

namespace zorvik {

class TranslationService {
public:
    virtual ~TranslationService() = default;
    virtual std::shared_ptr<GenerationStream> translate(const QString& text,
                                                        TranslationDirection direction) = 0;
};

} // namespace zorvik
