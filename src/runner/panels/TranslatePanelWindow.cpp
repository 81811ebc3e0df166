#include "runner/panels/TranslatePanelWindow.h"

namespace zorvik {

TranslatePanelWindow::TranslatePanelWindow() {
    setTitle(QStringLiteral("Zorvik Translate"));
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setColor(Qt::transparent);
    resize(kCompactSize);
}

} // namespace zorvik
