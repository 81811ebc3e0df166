#include "runner/status/StatusMenuLine.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvik {
namespace {

constexpr int kCheckColumn = 22;
constexpr int kRightMargin = 14;

} // namespace

StatusMenuLine::StatusMenuLine(bool actionable, QWidget* parent)
    : QWidget(parent), actionable_(actionable) {
    setAttribute(Qt::WA_Hover, actionable_);
    setFixedHeight(kHeight);
}

void StatusMenuLine::setContent(const QString& title, const QString& keyText, bool checked) {
    title_ = title;
    keyText_ = keyText;
    checked_ = checked;
    setAccessibleName(title);
    updateGeometry();
    update();
}

QSize StatusMenuLine::sizeHint() const {
    const QFontMetrics metrics(font());
    const int keyWidth = keyText_.isEmpty() ? 0 : metrics.horizontalAdvance(keyText_) + 24;
    return {kCheckColumn + metrics.horizontalAdvance(title_) + keyWidth + kRightMargin, kHeight};
}

void StatusMenuLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    if (hovered_ && actionable_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.color(QPalette::Highlight));
        painter.drawRoundedRect(rect().adjusted(5, 0, -5, 0), 4, 4);
    }
    QColor text = hovered_ && actionable_ ? colors.color(QPalette::HighlightedText)
                                          : colors.color(QPalette::WindowText);
    if (!actionable_)
        text.setAlphaF(0.5);
    painter.setPen(text);
    if (checked_)
        painter.drawText(QRect(0, 0, kCheckColumn, height()), Qt::AlignCenter, QStringLiteral("✓"));
    const QRect textArea = rect().adjusted(kCheckColumn, 0, -kRightMargin, 0);
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, title_);
    if (!keyText_.isEmpty()) {
        QColor keyColor = text;
        keyColor.setAlphaF(keyColor.alphaF() * 0.6);
        painter.setPen(keyColor);
        painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignRight, keyText_);
    }
}

void StatusMenuLine::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void StatusMenuLine::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void StatusMenuLine::mouseReleaseEvent(QMouseEvent* event) {
    if (actionable_ && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit triggered();
}

} // namespace zorvik
