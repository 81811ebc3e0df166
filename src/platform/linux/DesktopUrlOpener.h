#pragma once

#include "platform/UrlOpener.h"

namespace zorvik {

class DesktopUrlOpener : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
};

} // namespace zorvik
