#include "platform/linux/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace zorvik {
namespace {

Q_LOGGING_CATEGORY(lcWorkspace, "zorvik.workspace")

} // namespace

bool DesktopUrlOpener::openUrl(const QUrl& url) {
    if (!isOpenable(url)) {
        qCWarning(lcWorkspace).noquote() << "[Workspace] refused to open" << url.scheme() << "URL";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace zorvik
