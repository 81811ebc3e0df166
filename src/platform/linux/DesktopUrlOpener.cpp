#include "platform/linux/DesktopUrlOpener.h"

#include "ground/logging/LogCategories.h"

#include <QDesktopServices>

namespace zorvik {

bool DesktopUrlOpener::openUrl(const QUrl& url) {
    if (!isOpenable(url)) {
        qCWarning(lcWorkspace).noquote() << "[Workspace] refused to open" << url.scheme() << "URL";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace zorvik
