#pragma once

#include <QString>

#include <optional>
#include <span>

namespace zorvik {

// One value of a closed set and the word that stands for it on the channel.
template <typename Enum> struct WireWord {
    Enum value;
    const char* word;
};

// The word of a value; every value of the set has a row in its table.
template <typename Enum> QString wireWordOf(std::span<const WireWord<Enum>> table, Enum value) {
    for (const WireWord<Enum>& row : table) {
        if (row.value == value)
            return QString::fromLatin1(row.word);
    }
    return {};
}

// The value of a word, none for a word the set does not have.
template <typename Enum>
std::optional<Enum> wireValueOf(std::span<const WireWord<Enum>> table, const QString& word) {
    for (const WireWord<Enum>& row : table) {
        if (word == QLatin1String(row.word))
            return row.value;
    }
    return std::nullopt;
}

} // namespace zorvik
