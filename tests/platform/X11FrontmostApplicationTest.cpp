#include "platform/linux/X11FrontmostApplication.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <initializer_list>

using namespace zorvik;

namespace {

QByteArray raw(const QList<quint32>& longs) {
    return QByteArray(reinterpret_cast<const char*>(longs.constData()),
                      longs.size() * qsizetype(sizeof(quint32)));
}

// A _NET_WM_ICON value: for every icon its width, its height and width × height pixels of
// its own colour; the last icon may be cut short.
QByteArray iconValue(std::initializer_list<QSize> sizes, qsizetype missingPixels = 0) {
    QList<quint32> longs;
    quint32 colour = 0xff000001;
    for (const QSize& size : sizes) {
        longs << quint32(size.width()) << quint32(size.height());
        for (int i = 0; i < size.width() * size.height(); ++i)
            longs << colour;
        ++colour;
    }
    longs.resize(longs.size() - missingPixels);
    return raw(longs);
}

} // namespace

TEST(X11FrontmostApplicationIcon, PicksTheSmallestIconAtLeast128ElseTheLargest) {
    const struct Case {
        const char* name;
        QByteArray value;
        QSize expected; // empty: no icon
        quint32 colour = 0;
    } cases[] = {
        {"one of each side", iconValue({{16, 16}, {256, 256}, {128, 128}}), {128, 128}, 0xff000003},
        {"all small", iconValue({{16, 16}, {48, 48}, {32, 32}}), {48, 48}, 0xff000002},
        {"all large", iconValue({{512, 512}, {256, 256}}), {256, 256}, 0xff000002},
        {"oblong", iconValue({{64, 32}}), {64, 32}, 0xff000001},
        {"last one cut short", iconValue({{16, 16}, {128, 128}}, 1), {16, 16}, 0xff000001},
        {"size beyond the data", raw({0x7fffffff, 0x7fffffff, 1, 2, 3}), {}},
        {"zero width", raw({0, 16, 1, 2}), {}},
        {"empty", QByteArray(), {}},
        {"half a header", QByteArray(4, '\x10'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage icon = X11FrontmostApplication::pickIcon(c.value);
        EXPECT_EQ(icon.isNull(), c.expected.isEmpty());
        if (!icon.isNull()) {
            EXPECT_EQ(icon.size(), c.expected);
            EXPECT_EQ(icon.pixel(0, 0), c.colour);
            EXPECT_EQ(icon.pixel(icon.width() - 1, icon.height() - 1), c.colour);
        }
    }
}
