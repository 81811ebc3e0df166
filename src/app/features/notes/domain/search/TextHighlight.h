#pragma once

namespace zorvik {

// A half-open range [start, end) of UTF-16 code units in the text of one field.
struct TextHighlight {
    int start = 0;
    int end = 0;

    bool operator==(const TextHighlight&) const = default;
};

} // namespace zorvik
