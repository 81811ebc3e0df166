#pragma once

#include <optional>
#include <type_traits>
#include <utility>

namespace zorvik::db {

// One column of a values bundle: absent (left out of the statement) or a value. For a nullable
// column T is std::optional<...>, so `bundle.raw = std::nullopt` writes NULL while a
// default-constructed ColumnValue leaves the column out.
template <typename T> class ColumnValue {
public:
    ColumnValue() = default;

    template <typename U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, ColumnValue> &&
             std::is_constructible_v<T, U&&>) ColumnValue(U&& value)
        : value_(std::in_place, std::forward<U>(value)) {}

    bool isPresent() const { return value_.has_value(); }
    // Only for a present column.
    const T& value() const { return *value_; }

    bool operator==(const ColumnValue&) const = default;

private:
    std::optional<T> value_;
};

} // namespace zorvik::db
