/*
 * Covers the settings payloads: hotkey rows, a hotkey recording that is either a key combination
 * or a cancellation, and agent visibility rows. Each must pass through toMap, the codec and
 * fromMap unchanged. Each fromMap is strict and throws PayloadFormatException when a single field
 * is missing or has the wrong type.
 */
#include "channel/AgentVisibilityRow.h"
#include "channel/HotkeyRecording.h"
#include "channel/HotkeyRow.h"
#include "channel/PayloadFormatException.h"

#include "support/AcrossTheCodec.h"

#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::acrossTheCodec;

namespace {

// The key is used only for the trace, so a failing row names the field that was changed.
template <typename Payload> void expectRefusedWith(const QVariantMap& map, const char* key) {
    SCOPED_TRACE(key);
    EXPECT_THROW(Payload::fromMap(map), PayloadFormatException);
}

} // namespace

TEST(SettingsPayloadsTest, HotkeyRowsCrossTheCodecAndAWrongFieldIsRefused) {
    const HotkeyRow rows[] = {
        {3, 17, 0x1900, "⌃⌥⌘T", true},
        {10, 46, 0x0300, "⇧⌘M", false},
    };
    for (const HotkeyRow& row : rows)
        EXPECT_EQ(HotkeyRow::fromMap(acrossTheCodec(row.toMap()).toMap()), row) << row.id;
    // The integer fields go out as qint64, and the display string goes out unchanged.
    EXPECT_EQ(rows[0].toMap(), (QVariantMap{{"id", qint64(3)},
                                            {"keyCode", qint64(17)},
                                            {"modifiers", qint64(0x1900)},
                                            {"display", "⌃⌥⌘T"},
                                            {"isDefault", true}}));
    // Each pair replaces one field of an otherwise valid row: a string id, a double key code even
    // though 17.0 is a whole number, a null modifiers value, a number as display, and the string
    // "true".
    const std::pair<const char*, QVariant> wrong[] = {
        {"id", "3"},    {"keyCode", 17.0},     {"modifiers", QVariant()},
        {"display", 7}, {"isDefault", "true"},
    };
    for (const auto& [key, value] : wrong) {
        // A fresh valid map is built for each pair, so only one field is wrong in each check.
        QVariantMap map = rows[0].toMap();
        map.insert(key, value);
        expectRefusedWith<HotkeyRow>(map, key);
    }
}

TEST(SettingsPayloadsTest, ARecordingCrossesTheCodecAsACombinationOrACancellation) {
    const HotkeyRecording recordings[] = {
        {false, 17, 0x1900, "⌃⌥⌘T"},
        HotkeyRecording::cancellation(),
    };
    for (const HotkeyRecording& recording : recordings)
        EXPECT_EQ(HotkeyRecording::fromMap(acrossTheCodec(recording.toMap()).toMap()), recording);
    // A cancellation is sent as a single key, with no combination fields.
    EXPECT_EQ(HotkeyRecording::cancellation().toMap(), (QVariantMap{{"cancelled", true}}));
    // A recording that is not cancelled needs a display string, and leaving it out throws.
    expectRefusedWith<HotkeyRecording>({{"cancelled", false}, {"keyCode", 1}, {"modifiers", 2}},
                                       "display");
}

TEST(SettingsPayloadsTest, AgentRowsCrossTheCodecAndAWrongFieldIsRefused) {
    const AgentVisibilityRow rows[] = {{"claude-code", "Claude Code", true},
                                       {"codex", "Codex", false}};
    for (const AgentVisibilityRow& row : rows)
        EXPECT_EQ(AgentVisibilityRow::fromMap(acrossTheCodec(row.toMap()).toMap()), row)
            << row.id.toStdString();
    EXPECT_EQ(rows[1].toMap(),
              (QVariantMap{{"id", "codex"}, {"name", "Codex"}, {"visible", false}}));
    const std::pair<const char*, QVariant> wrong[] = {
        {"id", QVariant()}, {"name", 3}, {"visible", "false"}};
    for (const auto& [key, value] : wrong) {
        QVariantMap map = rows[0].toMap();
        map.insert(key, value);
        expectRefusedWith<AgentVisibilityRow>(map, key);
    }
    // visibleOf reads the visible flag from a row map and, like fromMap, throws when the flag is
    // missing.
    EXPECT_FALSE(AgentVisibilityRow::visibleOf({{"id", "codex"}, {"visible", false}}));
    EXPECT_THROW(AgentVisibilityRow::visibleOf({{"id", "codex"}}), PayloadFormatException);
}
