#pragma once

#include "app/features/ai_assist/domain/ChatTemplate.h"

namespace zorvik {

// The system text, one blank line, then the user's text; the runtime adds the turn markers.
class GemmaChatTemplate : public ChatTemplate {
public:
    QString wrap(const QString& system, const QString& user) const override;
};

} // namespace zorvik
