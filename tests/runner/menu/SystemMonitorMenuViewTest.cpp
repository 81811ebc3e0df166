#include "runner/menu/SystemMonitorMenuView.h"
#include "runner/menu/GaugeColors.h"
#include "runner/tools/SystemStatsSampler.h"
#include "support/FixtureTree.h"
#include "support/ManualClock.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::FixtureTree;
using namespace std::chrono_literals;

class SystemMonitorMenuViewTest : public ::testing::Test {
protected:
    SystemMonitorMenuViewTest() {
        setTicks(0, 0);
        proc.write("meminfo", "MemTotal: 1000 kB\nMemAvailable: 250 kB\n");
    }

    // A view over the fixture trees, created when the test has laid them out.
    SystemMonitorMenuView& view() {
        if (!view_) {
            auto sampler = std::make_unique<SystemStatsSampler>(
                SystemStatsSampler::Roots{proc.path(), sys.path(), proc.path()});
            view_ = std::make_unique<SystemMonitorMenuView>(
                std::move(sampler), clock,
                [this](const QString& name, const QMap<QString, QString>& props) {
                    events.append({name, props});
                });
        }
        return *view_;
    }

    void setTicks(quint64 busy, quint64 idle) {
        proc.write("stat", QByteArray("cpu  ") + QByteArray::number(busy) + " 0 0 " +
                               QByteArray::number(idle) + " 0 0 0 0 0 0\n");
    }
    void setTemperature(const QByteArray& milliCelsius) {
        sys.write("class/hwmon/hwmon0/name", "coretemp\n");
        sys.write("class/hwmon/hwmon0/temp1_label", "Package id 0\n");
        sys.write("class/hwmon/hwmon0/temp1_input", milliCelsius);
    }
    static QList<int> ringLefts(const SystemMonitorMenuView& v) {
        QList<int> lefts;
        for (StatRingView* ring : {v.cpuRing(), v.tempRing(), v.memRing(), v.diskRing()})
            if (!ring->isHidden())
                lefts << ring->x();
        return lefts;
    }
    static void enter(StatRingView* ring) {
        QEnterEvent event(QPointF(30, 30), QPointF(30, 30), QPointF(30, 30));
        QCoreApplication::sendEvent(ring, &event);
    }
    static void leave(StatRingView* ring) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(ring, &event);
    }

    FixtureTree proc, sys;
    test::ManualClock clock;
    QList<std::pair<QString, QMap<QString, QString>>> events;
    std::unique_ptr<SystemMonitorMenuView> view_;
};

TEST_F(SystemMonitorMenuViewTest, LoadIsSmoothedAndSampledEverySecondWhileOpen) {
    SystemMonitorMenuView& v = view();
    v.startMonitoring();
    EXPECT_EQ(clock.requestedDelays(), (std::vector{1000ms}));
    EXPECT_DOUBLE_EQ(v.memRing()->progress(), 0.75);
    EXPECT_FALSE(v.smoothedCpu()); // primed just now: nothing advanced yet

    const struct {
        quint64 busy, idle;
        double progress;
    } ticks[] = {{20, 80, 0.2}, {100, 100, 0.41}};
    for (const auto& t : ticks) {
        setTicks(t.busy, t.idle);
        clock.advance(1s);
        EXPECT_NEAR(v.cpuRing()->progress(), t.progress, 1e-12);
    }
    EXPECT_EQ(v.cpuRing()->text(), "41%");
    EXPECT_EQ(v.cpuRing()->toolTip(), "CPU 41%");

    v.stopMonitoring();
    EXPECT_EQ(clock.pendingCount(), 0);
    // Reopening primes the counters again: the ticks of the closed time do not count.
    setTicks(1100, 100);
    v.startMonitoring();
    EXPECT_NEAR(v.cpuRing()->progress(), 0.41, 1e-12);
}

TEST_F(SystemMonitorMenuViewTest, OpeningTwiceLeavesOneTimerThatTheCloseStops) {
    SystemMonitorMenuView& v = view();
    v.startMonitoring();
    v.startMonitoring();
    EXPECT_EQ(clock.pendingCount(), 1);
    v.stopMonitoring();
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(SystemMonitorMenuViewTest, WithoutSensorsThreeRingsAreCentred) {
    SystemMonitorMenuView& v = view();
    EXPECT_EQ(v.sizeHint(), QSize(320, 84));
    v.startMonitoring();
    clock.advance(1s);
    EXPECT_TRUE(v.tempRing()->isHidden());
    EXPECT_EQ(ringLefts(v), (QList<int>{54, 130, 206}));
    EXPECT_EQ(v.cpuRing()->y(), 12);
}

TEST_F(SystemMonitorMenuViewTest, TemperatureRingAppearsWithTheFirstReadingAndStays) {
    setTemperature("48400\n");
    SystemMonitorMenuView& v = view();
    v.startMonitoring();
    ASSERT_FALSE(v.tempRing()->isHidden());
    EXPECT_EQ(ringLefts(v), (QList<int>{16, 92, 168, 244}));
    EXPECT_EQ(v.tempRing()->text(), "48°C");
    EXPECT_EQ(v.tempRing()->progressColor(), GaugeColors::green());

    setTemperature("93000\n");
    clock.advance(1s);
    EXPECT_EQ(v.tempRing()->progressColor(), GaugeColors::red());

    sys.remove("class/hwmon/hwmon0/temp1_input");
    clock.advance(1s);
    EXPECT_FALSE(v.tempRing()->isHidden());
    EXPECT_EQ(v.tempRing()->text(), "93°C");
}

TEST_F(SystemMonitorMenuViewTest, EachEntryIntoARingIsReportedOnce) {
    SystemMonitorMenuView& v = view();
    v.startMonitoring();
    enter(v.cpuRing());
    enter(v.cpuRing()); // still inside
    leave(v.cpuRing());
    enter(v.cpuRing());
    enter(v.diskRing());
    using Props = QMap<QString, QString>;
    const QList<std::pair<QString, Props>> expected{
        {"stat_ring_hovered", Props{{"ring", "cpu"}}},
        {"stat_ring_hovered", Props{{"ring", "cpu"}}},
        {"stat_ring_hovered", Props{{"ring", "disk"}}},
    };
    EXPECT_EQ(events, expected);

    v.stopMonitoring();
    EXPECT_FALSE(v.cpuRing()->isHovered());
    EXPECT_FALSE(v.diskRing()->isHovered());
}

TEST(GaugeColorsTest, ThresholdsOfTheTwoRules) {
    const struct {
        double progress;
        QColor fraction, temperature;
    } cases[] = {
        {0.0, GaugeColors::green(), GaugeColors::green()},
        {0.59, GaugeColors::green(), GaugeColors::green()},
        {0.6, GaugeColors::yellow(), GaugeColors::green()},
        {0.7, GaugeColors::yellow(), GaugeColors::yellow()},
        {0.8, GaugeColors::red(), GaugeColors::yellow()},
        {0.9, GaugeColors::red(), GaugeColors::red()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(GaugeColors::forFraction(c.progress), c.fraction);
        EXPECT_EQ(GaugeColors::forTemperature(c.progress), c.temperature);
    }
}

TEST(StatRingViewTest, ProgressIsClampedAndShownRoundedHalfAwayFromZero) {
    StatRingView ring("MEM", "memorychip");
    EXPECT_EQ(ring.toolTip(), "MEM 0%");
    const struct {
        double set, progress;
        const char* text;
    } cases[] = {{0.005, 0.005, "1%"}, {0.994, 0.994, "99%"}, {1.7, 1.0, "100%"}, {-1, 0, "0%"}};
    for (const auto& c : cases) {
        ring.setProgress(c.set);
        EXPECT_DOUBLE_EQ(ring.progress(), c.progress);
        EXPECT_EQ(ring.text(), c.text);
    }
}

} // namespace
} // namespace zorvik
