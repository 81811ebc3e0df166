#pragma once

#include <QString>

namespace zorvik {

// Text whose answer needs the wide panel: 280 UTF-16 units or more, or 6 or more line feeds.
inline bool isLargeText(const QString& text) {
    return text.size() >= 280 || text.count(QLatin1Char('\n')) >= 6;
}

} // namespace zorvik
