#include "runner/quicklook/QuickLookWindow.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

namespace zorvik {

namespace {

const QColor kBackground(0x1A, 0x1B, 0x26);
const QColor kText(0xE6, 0xE9, 0xF0);
const QColor kDim(0x9A, 0xA0, 0xB4);
constexpr int kMargin = 20;
constexpr int kHeaderHeight = 36;

} // namespace

QuickLookWindow::QuickLookWindow() {
    setFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    resize(kDefaultSize);
}

void QuickLookWindow::setContent(QuickLookContent content) {
    content_ = std::move(content);
    setTitle(content_.name);
    update();
}

void QuickLookWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space) {
        hide();
        return;
    }
    QRasterWindow::keyPressEvent(event);
}

void QuickLookWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), kBackground);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    QFont header = painter.font();
    header.setPixelSize(14);
    header.setBold(true);
    painter.setFont(header);
    painter.setPen(kText);
    const QRect headerArea(kMargin, 0, width() - 2 * kMargin, kHeaderHeight);
    painter.drawText(
        headerArea, Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(content_.name, Qt::ElideMiddle, headerArea.width()));

    const QRect area(kMargin, kHeaderHeight, width() - 2 * kMargin,
                     height() - kHeaderHeight - kMargin);
    switch (content_.kind) {
    case QuickLookContent::Kind::image:
        paintImage(painter, area);
        break;
    case QuickLookContent::Kind::text:
        paintText(painter, area);
        break;
    case QuickLookContent::Kind::summary:
        paintSummary(painter, area);
        break;
    }
}

void QuickLookWindow::paintImage(QPainter& painter, const QRect& area) const {
    QSize fitted = content_.image.size();
    if (fitted.width() > area.width() || fitted.height() > area.height())
        fitted.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(area.center());
    painter.drawImage(target, content_.image);
}

void QuickLookWindow::paintText(QPainter& painter, const QRect& area) const {
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(13);
    painter.setFont(mono);
    painter.setPen(kText);
    QString text = content_.text;
    if (content_.truncated)
        text += QStringLiteral("\n…");
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

void QuickLookWindow::paintSummary(QPainter& painter, const QRect& area) const {
    const QIcon icon =
        QIcon::fromTheme(content_.iconName, QIcon::fromTheme(QStringLiteral("text-x-generic")));
    const QRect iconRect(area.center().x() - 48, area.center().y() - 110, 96, 96);
    if (!icon.isNull()) {
        icon.paint(&painter, iconRect);
    } else {
        painter.setPen(QPen(kDim, 2));
        painter.drawRoundedRect(iconRect.adjusted(16, 4, -16, -4), 8, 8);
    }
    QFont font = painter.font();
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kText);
    const QRect nameRect(area.left(), iconRect.bottom() + 16, area.width(), 24);
    painter.drawText(
        nameRect, Qt::AlignHCenter | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(content_.name, Qt::ElideMiddle, nameRect.width()));
    font.setBold(false);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(kDim);
    const QString detail =
        content_.byteSize < 0
            ? QStringLiteral("Not available")
            : QLocale::system().formattedDataSize(content_.byteSize) +
                  (content_.typeName.isEmpty() ? QString() : " — " + content_.typeName);
    painter.drawText(nameRect.translated(0, 28), Qt::AlignHCenter | Qt::AlignVCenter, detail);
}

} // namespace zorvik
