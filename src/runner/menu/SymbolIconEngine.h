#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

namespace zorvik {

// An icon that draws one of SymbolPainter's symbols at whatever size is asked, when it is asked:
// nothing is painted until a tray or a menu shows it. It offers the sizes trays pick from.
class SymbolIconEngine : public QIconEngine {
public:
    SymbolIconEngine(QString symbol, QColor color);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    QString symbol_;
    QColor color_;
};

} // namespace zorvik
