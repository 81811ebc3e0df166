#pragma once

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>
#include <QtGui/private/qfont_p.h>

namespace zorvik::test {

// What Qt keeps running after it painted, seen from outside: the thread pool's threads, which
// the kernel lists by the name Qt gives them, the timer of this thread's font cache, and the
// pixmap cache (whose timer runs while it holds anything).
struct PaintingResidue {
    static constexpr const char* kCachedPixmap = "painting-residue";

    // An antialiased fill tall enough for Qt to split it over the pool's threads, text at more
    // sizes than the font cache keeps without trimming, and a pixmap cached as a style does.
    static void paint() {
        QImage canvas(400, 1200, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 128));
        painter.drawEllipse(canvas.rect());
        painter.setPen(Qt::white);
        for (int pixels = 8; pixels < 48; ++pixels) {
            QFont font = painter.font();
            font.setPixelSize(pixels);
            painter.setFont(font);
            painter.drawText(QPoint(10, pixels * 24), QStringLiteral("Aa"));
        }
        QPixmapCache::insert(QString::fromLatin1(kCachedPixmap), QPixmap(16, 16));
    }

    static int poolThreads() {
        int threads = 0;
        for (const QString& task :
             QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
            if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)")
                ++threads;
        }
        return threads;
    }

    // Threads told to end are gone from the kernel's list a moment after Qt let them go; the
    // pool's own expiry would take 30 s.
    static bool poolThreadsEndSoon() {
        const QDeadlineTimer soon(2000);
        while (poolThreads() > 0 && !soon.hasExpired())
            QThread::msleep(5);
        return poolThreads() == 0;
    }

    static bool pixmapCached() {
        QPixmap pixmap;
        return QPixmapCache::find(QString::fromLatin1(kCachedPixmap), &pixmap);
    }

    static bool fontCacheTimerRuns() {
        return !QAbstractEventDispatcher::instance()
                    ->registeredTimers(QFontCache::instance())
                    .isEmpty();
    }
};

} // namespace zorvik::test
