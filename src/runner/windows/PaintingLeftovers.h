#pragma once

namespace zorvik {

// What Qt keeps running after it painted, brought to rest at once instead of over the next
// half minute, so that an app whose windows are gone wakes for nothing: the global thread
// pool's threads, which large fills and conversions start and which end only 30 s after their
// last task; the font cache's trimming, which newly loaded fonts start and which wakes every
// 10 s until the fonts no one holds any more are gone; and the pixmap cache's check 30 s after
// the style first cached a pixmap in it.
class PaintingLeftovers {
public:
    static void release();

private:
    static void endIdlePoolThreads();
    static void trimFontCache();
    static void emptyPixmapCache();
};

} // namespace zorvik
