#pragma once

#include "app/features/notes/domain/search/TokenType.h"

#include <QString>

namespace zorvik {

// One token of an advanced search query.
struct QueryToken {
    TokenType type = TokenType::text;
    QString value;

    bool operator==(const QueryToken&) const = default;
};

} // namespace zorvik
