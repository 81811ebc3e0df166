#include "platform/linux/XRandrDisplayGamma.h"
#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"
#include "runner/tools/ExternalDisplayBrightness.h"
#include "support/FutureWait.h"

#include <QCoreApplication>
#include <QProcess>
#include <QVector>
#include <gtest/gtest.h>
#include <xcb/randr.h>

#include <cmath>
#include <csignal>

namespace zorvik {
namespace {

struct Ramps {
    QVector<quint16> red, green, blue;
    bool operator==(const Ramps&) const = default;
};

// The gamma ramps of the server's first CRTC, read on a connection of the test's own.
class CrtcRamps {
public:
    CrtcRamps() {
        const XcbReply<xcb_randr_get_screen_resources_current_reply_t> resources(
            xcb_randr_get_screen_resources_current_reply(
                x.get(), xcb_randr_get_screen_resources_current(x.get(), x.root()), nullptr));
        if (resources && xcb_randr_get_screen_resources_current_crtcs_length(resources.get()) > 0)
            crtc = xcb_randr_get_screen_resources_current_crtcs(resources.get())[0];
    }

    Ramps read() const {
        const XcbReply<xcb_randr_get_crtc_gamma_reply_t> reply(xcb_randr_get_crtc_gamma_reply(
            x.get(), xcb_randr_get_crtc_gamma(x.get(), crtc), nullptr));
        if (!reply)
            return {};
        const auto copy = [&reply](const uint16_t* v) {
            return QVector<quint16>(v, v + reply->size);
        };
        return {copy(xcb_randr_get_crtc_gamma_red(reply.get())),
                copy(xcb_randr_get_crtc_gamma_green(reply.get())),
                copy(xcb_randr_get_crtc_gamma_blue(reply.get()))};
    }

    // A curved ramp, so the original differs from every linear ramp the code writes.
    Ramps writeCurve() const {
        const int size = read().red.size();
        QVector<quint16> curve(size);
        for (int i = 0; i < size; ++i)
            curve[i] = quint16(std::lround(std::pow(double(i) / (size - 1), 0.8) * 60000));
        xcb_randr_set_crtc_gamma(x.get(), crtc, quint16(size), curve.constData(), curve.constData(),
                                 curve.constData());
        xcb_flush(x.get());
        return read();
    }

    XcbConnection x;
    xcb_randr_crtc_t crtc = XCB_NONE;
};

TEST(XRandrDisplayGammaX11Test, DimsTheExternalOutputAndPutsItsRampBack) {
    CrtcRamps crtc;
    ASSERT_NE(crtc.crtc, xcb_randr_crtc_t(XCB_NONE));
    const Ramps original = crtc.writeCurve();
    ASSERT_GT(original.red.size(), 1);
    {
        XRandrDisplayGamma gamma;
        gamma.setScale(ExternalDisplayBrightness::gammaScale(0.2));
        const Ramps dimmed = crtc.read();
        const int last = int(dimmed.red.size()) - 1;
        EXPECT_EQ(dimmed.red[0], 0);
        EXPECT_EQ(dimmed.red[last], quint16(std::lround((0.2 / 0.3 * 0.85 + 0.15) * 65535)));
        EXPECT_EQ(dimmed.green, dimmed.red);
        EXPECT_EQ(dimmed.blue, dimmed.red);
        // A second change keeps the ramp of before the first.
        gamma.setScale(0.5);
        EXPECT_EQ(crtc.read().red[last], 32768);
    }
    EXPECT_EQ(crtc.read(), original);
}

TEST(XRandrDisplayGammaX11Test, ProcessEndedBySigtermOrSigintPutsTheRampBack) {
    CrtcRamps crtc;
    const Ramps original = crtc.writeCurve();
    const QString preview = QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../src/runner/zorvik-menu-preview");
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QProcess process;
        process.start(preview, {QStringLiteral("--brightness"), QStringLiteral("0.2")});
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(test::waitUntil([&] { return crtc.read() != original; }, 15000));
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(crtc.read(), original);
    }
}

} // namespace
} // namespace zorvik
