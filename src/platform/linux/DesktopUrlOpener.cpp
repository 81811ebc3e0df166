#include "platform/linux/DesktopUrlOpener.h"

#include <QDebug>
#include <QDesktopServices>

namespace zorvik {

bool DesktopUrlOpener::openUrl(const QUrl& url) {
    if (!isOpenable(url)) {
        qWarning().noquote() << "[Workspace] refused to open" << url.scheme() << "URL";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace zorvik
