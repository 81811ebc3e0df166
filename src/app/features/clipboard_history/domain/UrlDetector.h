#pragma once

#include <QString>

namespace zorvik {

// Tells copied text that is an absolute URL with a host from other text.
class UrlDetector {
public:
    // True exactly when the text, untrimmed, parses as a URI with a scheme and a non-empty host.
    bool isUrl(const QString& text) const;
};

} // namespace zorvik
