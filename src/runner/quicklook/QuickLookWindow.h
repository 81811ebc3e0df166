#pragma once

#include "runner/quicklook/QuickLookContent.h"

#include <QRasterWindow>

namespace zorvik {

// The preview window: painted in code, dark, kept above the panels. Esc or Space closes it.
class QuickLookWindow : public QRasterWindow {
    Q_OBJECT
public:
    static constexpr QSize kDefaultSize{820, 620};

    QuickLookWindow();

    void setContent(QuickLookContent content);
    const QuickLookContent& content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintImage(QPainter& painter, const QRect& area) const;
    void paintText(QPainter& painter, const QRect& area) const;
    void paintSummary(QPainter& painter, const QRect& area) const;

    QuickLookContent content_;
};

} // namespace zorvik
