#pragma once

namespace zorvik {

// How far ↑ and ↓ move the search page's results and the overview, in pixels; with ⌘ further.
inline int scrollStep(bool down, bool fast) {
    const int step = fast ? 320 : 64;
    return down ? step : -step;
}

} // namespace zorvik
