/*
 * Neither text is trimmed, and an empty system text still leaves the leading blank line.
 */
#include "app/features/ai_assist/domain/GemmaChatTemplate.h"

namespace zorvik {

QString GemmaChatTemplate::wrap(const QString& system, const QString& user) const {
    return system + QStringLiteral("\n\n") + user;
}

} // namespace zorvik
