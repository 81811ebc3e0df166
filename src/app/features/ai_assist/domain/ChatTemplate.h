#pragma once

#include <QString>

namespace zorvik {

// Joins a system text and the user's text into the one prompt the model gets.
class ChatTemplate {
public:
    virtual ~ChatTemplate() = default;
    virtual QString wrap(const QString& system, const QString& user) const = 0;
};

} // namespace zorvik
