#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvik {

// The tags column: a list of strings stored as the text of a JSON array, null as NULL.
class StringListConverter {
public:
    static std::optional<QString> toSql(const std::optional<QStringList>& list);
    // Throws DatabaseException when the text is not a JSON array of strings.
    static std::optional<QStringList> fromSql(const std::optional<QString>& text);
};

} // namespace zorvik
