// From another application's copy to the "clipboardEntryCaptured" event sent, timed from the
// poll that sees the change. The X11 cases need a display (xvfb-run) and xclip as the copying
// application; the fake cases time the capture alone.
#include "platform/fake/FakeFrontmostApplication.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/linux/X11FrontmostApplication.h"
#include "platform/linux/X11Pasteboard.h"
#include "support/ClipboardMonitorRig.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zorvik;

namespace {

constexpr int kTextRepetitions = 51;
constexpr int kImageRepetitions = 15;
const QByteArray kText = "Meeting moved to 15:30, room 4B — bring the draft.";

// A 3840 × 2160 screenshot: a title bar, windows of text on a dark desktop.
const QByteArray& screenshotPng() {
    static const QByteArray png = [] {
        QImage image(3840, 2160, QImage::Format_RGB32);
        image.fill(QColor(30, 30, 34));
        QPainter painter(&image);
        QLinearGradient bar(0, 0, 3840, 0);
        bar.setColorAt(0, QColor(40, 60, 90));
        bar.setColorAt(1, QColor(90, 40, 60));
        painter.fillRect(0, 0, 3840, 80, bar);
        QFont font;
        font.setPixelSize(22);
        painter.setFont(font);
        for (int w = 0; w < 5; ++w) {
            const QRect frame(120 + w * 640, 160 + w * 300, 1500, 1100);
            painter.fillRect(frame, QColor(245, 245, 245));
            painter.setPen(Qt::black);
            for (int line = 0; line < 40; ++line) {
                painter.drawText(frame.x() + 24, frame.y() + 44 + line * 26,
                                 QStringLiteral("%1. Quarterly figures, draft %2, lorem ipsum "
                                                "dolor sit amet consectetur")
                                     .arg(line)
                                     .arg(w));
            }
        }
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

// Runs one poll and waits for the capture it starts; the time that took. The first capture
// of a monitor also starts its worker thread.
double timeCapture(test::ClipboardMonitorRig& rig) {
    const int finished = rig.finished;
    QElapsedTimer timer;
    timer.start();
    rig.tick();
    rig.waitForCaptures(finished + 1, 10000);
    return double(timer.nsecsElapsed()) / 1e9;
}

bool hasEvent(const test::ClipboardMonitorRig& rig, const char* type) {
    return !rig.events().isEmpty() && rig.events().last().value("type") == type;
}

void captureFromFake(benchmark::State& state, const QString& type, const QByteArray& data,
                     const char* eventType) {
    FakePasteboard pasteboard;
    FakeFrontmostApplication frontmost;
    test::ClipboardMonitorRig rig(pasteboard, frontmost);
    pasteboard.setContent({{type, data}});
    timeCapture(rig);
    for (auto _ : state) {
        pasteboard.setContent({{type, data}});
        state.SetIterationTime(timeCapture(rig));
        if (!hasEvent(rig, eventType))
            state.SkipWithError("no capture event");
    }
}

void captureFromXclip(benchmark::State& state, const QString& target, const QByteArray& data,
                      const char* eventType) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("copied");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    file.close();
    X11Pasteboard pasteboard;
    X11FrontmostApplication frontmost;
    test::ClipboardMonitorRig rig(pasteboard, frontmost);
    pasteboard.writeText("warm-up");
    timeCapture(rig);
    for (auto _ : state) {
        const qint64 before = pasteboard.changeCount();
        QProcess::execute("xclip", {"-selection", "clipboard", "-t", target, "-i", path});
        const bool seen = test::waitUntil([&] { return pasteboard.changeCount() > before; });
        if (!seen) {
            state.SkipWithError("the copy was not seen");
            break;
        }
        state.SetIterationTime(timeCapture(rig));
        if (!hasEvent(rig, eventType))
            state.SkipWithError("no capture event");
    }
}

void BM_CaptureText_Fake(benchmark::State& state) {
    captureFromFake(state, Pasteboard::kTextType, kText, "text");
}
void BM_Capture4kPng_Fake(benchmark::State& state) {
    captureFromFake(state, Pasteboard::kPngType, screenshotPng(), "image");
}
void BM_CaptureText_X11(benchmark::State& state) {
    captureFromXclip(state, "UTF8_STRING", kText, "text");
}
void BM_Capture4kPng_X11(benchmark::State& state) {
    captureFromXclip(state, Pasteboard::kPngType, screenshotPng(), "image");
}

} // namespace

BENCHMARK(BM_CaptureText_Fake)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kTextRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture4kPng_Fake)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kImageRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureText_X11)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kTextRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture4kPng_X11)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kImageRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
