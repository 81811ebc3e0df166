#pragma once

#include <QHashFunctions>

#include <optional>

namespace zorvik::db {

// Combines one field of a row into a hash; an absent optional hashes apart from any value.
template <typename T> size_t hashField(size_t seed, const T& value) {
    return qHashMulti(seed, value);
}

template <typename T> size_t hashField(size_t seed, const std::optional<T>& value) {
    seed = qHashMulti(seed, value.has_value());
    return value ? hashField(seed, *value) : seed;
}

} // namespace zorvik::db
