#pragma once

#include "platform/UrlOpener.h"

#include <QList>

namespace zorvik {

class RecordingUrlOpener : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override {
        if (!isOpenable(url))
            return false;
        opened.append(url);
        return true;
    }

    QList<QUrl> opened;
};

} // namespace zorvik
