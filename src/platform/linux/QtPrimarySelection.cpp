#include "platform/linux/QtPrimarySelection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zorvik {

std::optional<QString> QtPrimarySelection::text() const {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
    if (!mime || !mime->hasText())
        return std::nullopt;
    return mime->text();
}

} // namespace zorvik
