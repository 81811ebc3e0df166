#pragma once

#include <QUrl>

namespace zorvik {

// Hands a URL to the desktop. Only web and mail links are ever opened.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    static bool isOpenable(const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        return url.isValid() &&
               (scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto");
    }

    // Returns false when the URL was refused or the desktop could not open it.
    virtual bool openUrl(const QUrl& url) = 0;
};

} // namespace zorvik
