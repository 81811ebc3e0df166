#pragma once

#include <QString>
#include <optional>

namespace zorvik {

// The outcome of decoding untrusted bytes: a value, or the reason it was rejected.
template <typename T> struct Decoded {
    std::optional<T> value;
    QString error;

    static Decoded ok(T v) { return {std::move(v), {}}; }
    static Decoded fail(QString why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};

} // namespace zorvik
