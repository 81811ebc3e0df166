#include "runner/tools/ExternalDisplayBrightness.h"

#include "platform/fake/FakeDdcDisplays.h"
#include "platform/fake/FakeDisplayGamma.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "runner/menu/BrightnessMenuItemView.h"
#include "support/ManualWorkQueue.h"

#include <QCoreApplication>
#include <QSlider>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::ManualWorkQueue;

TEST(DdcPacketTest, SetVcpPacketsAndTheirChecksum) {
    using B = ExternalDisplayBrightness;
    EXPECT_EQ(B::ddcSetVCPPacket(0x10, B::ddcValue(1.0)),
              (DdcPacket{0x84, 0x03, 0x10, 0x00, 0x64, 0xCC}));
    EXPECT_EQ(B::ddcSetVCPPacket(0x10, B::ddcValue(0.65)),
              (DdcPacket{0x84, 0x03, 0x10, 0x00, 0x32, 0x9A}));
    // The last byte is the XOR of the display address 0x6E, the host address 0x51 and bytes 0–4.
    for (const auto& [command, value] :
         {std::pair<quint8, quint16>{0x10, 0}, {0x12, 0x1234}, {0x60, 0xFFFF}, {0xD6, 0x0104}}) {
        const DdcPacket packet = B::ddcSetVCPPacket(command, value);
        EXPECT_EQ(packet[3] << 8 | packet[4], value);
        EXPECT_EQ(0x6E ^ 0x51 ^ packet[0] ^ packet[1] ^ packet[2] ^ packet[3] ^ packet[4],
                  packet[5]);
    }
}

TEST(DdcPacketTest, SliderValueToMonitorBrightnessAndGamma) {
    const struct {
        double slider;
        quint16 ddc;
        double gamma;
    } cases[] = {{0, 0, 0.15},    {0.1, 0, 0.15 + 0.85 / 3}, {0.15, 0, 0.575}, {0.3, 0, 1.0},
                 {0.65, 50, 1.0}, {1.0, 100, 1.0},           {1.4, 100, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        EXPECT_EQ(ExternalDisplayBrightness::ddcValue(c.slider), c.ddc);
        EXPECT_NEAR(ExternalDisplayBrightness::gammaScale(c.slider), c.gamma, 1e-12);
    }
}

class ExternalDisplayBrightnessTest : public ::testing::Test {
protected:
    ExternalDisplayBrightnessTest() {
        ddc.displays = {3, 7};
        brightness.rescan();
        queue->runUntil(0);
        QCoreApplication::processEvents();
    }

    static DdcPacket brightnessPacket(quint16 value) {
        return ExternalDisplayBrightness::ddcSetVCPPacket(0x10, value);
    }

    FakeDisplayGamma gamma;
    FakeDdcDisplays ddc;
    MemoryKeyValueStore defaults;
    std::shared_ptr<ManualWorkQueue::State> queue = std::make_shared<ManualWorkQueue::State>();
    ExternalDisplayBrightness brightness{gamma, ddc, defaults,
                                         std::make_unique<ManualWorkQueue>(queue), queue->clock};
};

TEST_F(ExternalDisplayBrightnessTest, StoredValueGammaAndMonitorsFollowTheSlider) {
    EXPECT_EQ(brightness.lastBrightness(), 0.75);
    defaults.setValue("externalBrightness.v1", "0.2");
    EXPECT_EQ(brightness.lastBrightness(), 0.75);

    ASSERT_EQ(brightness.services(), (QList<int>{3, 7}));
    brightness.setBrightness(0.1);
    queue->runUntil(1);
    EXPECT_EQ(brightness.lastBrightness(), 0.1);
    EXPECT_EQ(defaults.value("externalBrightness.v1"), QVariant(0.1));
    ASSERT_EQ(gamma.scales.size(), 1);
    EXPECT_NEAR(gamma.scales[0], 0.4333333, 1e-6);
    const QList<FakeDdcDisplays::Write> expected{{3, brightnessPacket(0)},
                                                 {7, brightnessPacket(0)}};
    EXPECT_EQ(ddc.recorded(), expected);
}

TEST_F(ExternalDisplayBrightnessTest, DragWritesAtMostEveryFiftyMillisecondsAndTheLastValueWins) {
    queue->setNow(10);
    brightness.setBrightness(0.65);
    queue->runUntil(10); // the first change goes out at once
    // A fast drag: ten changes within 10 ms leave one write waiting, in the next slot.
    for (int i = 1; i <= 10; ++i) {
        queue->setNow(10 + i * 0.001);
        brightness.setBrightness(0.65 + i * 0.035);
        ASSERT_EQ(queue->waiting().size(), 1);
        ASSERT_NEAR(queue->waiting()[0]->due, 10.05, 1e-9);
    }
    queue->runUntil(10.05);
    QList<DdcPacket> packets;
    for (const FakeDdcDisplays::Write& write : ddc.recorded())
        if (write.display == 3)
            packets << write.packet;
    EXPECT_EQ(packets, (QList<DdcPacket>{brightnessPacket(50), brightnessPacket(100)}));

    // Long after the last write the next one goes out at once.
    queue->setNow(11);
    brightness.setBrightness(0.3);
    ASSERT_EQ(queue->waiting().size(), 1);
    EXPECT_EQ(queue->waiting()[0]->due, 11);
}

TEST_F(ExternalDisplayBrightnessTest, WithoutDdcDisplaysOnlyTheGammaChanges) {
    ddc.displays.clear();
    brightness.rescan();
    queue->runUntil(1);
    QCoreApplication::processEvents();
    brightness.setBrightness(0.5);
    queue->runUntil(2);
    EXPECT_EQ(gamma.scales, QList<double>{1.0});
    EXPECT_TRUE(ddc.recorded().isEmpty());
}

TEST_F(ExternalDisplayBrightnessTest, RowOpensAtTheStoredValueAndMovesTheBrightness) {
    defaults.setValue("externalBrightness.v1", 0.4);
    BrightnessMenuItemView row(brightness);
    EXPECT_EQ(row.sizeHint(), QSize(280, 62));
    EXPECT_EQ(row.sliderValue(), 0.75);
    row.menuWillOpen();
    EXPECT_EQ(row.sliderValue(), 0.4);
    EXPECT_TRUE(gamma.scales.isEmpty()); // opening only positions the slider

    row.slider()->setValue(250);
    EXPECT_EQ(brightness.lastBrightness(), 0.25);
    EXPECT_EQ(row.slider()->geometry(), QRect(40, 34, 192, 20));
}

} // namespace
} // namespace zorvik
