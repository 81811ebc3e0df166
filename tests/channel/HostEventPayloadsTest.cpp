/*
 * Checks that four small host event payloads pass through the codec helper unchanged, and pins how
 * each fromMap reads bad input. Telemetry turns non-string property values into text. A shortcut
 * id that is too large or of the wrong type becomes nullopt. An update state accepts only a map or
 * null. A database problem with a wrong message falls back to its default.
 */
#include "channel/DatabaseProblem.h"
#include "channel/ShortcutUsed.h"
#include "channel/TelemetryEventPayload.h"
#include "channel/UpdateState.h"

#include "support/AcrossTheCodec.h"

#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::acrossTheCodec;

TEST(HostEventPayloadsTest, ATelemetryEventCrossesTheCodecAndForeignPropertiesBecomeText) {
    const TelemetryEventPayload events[] = {
        {"ai_action_completed", {{"mode", "improve"}, {"outcome", "pasted"}}},
        {"app_opened", {}},
    };
    for (const TelemetryEventPayload& event : events)
        EXPECT_EQ(TelemetryEventPayload::fromMap(acrossTheCodec(event.toMap())), event)
            << event.name.toStdString();
    // The property values 3 and true arrive as the strings "3" and "true"; a non-string name with
    // non-map props gives a default-constructed payload.
    EXPECT_EQ(TelemetryEventPayload::fromMap(
                  QVariantMap{{"name", "x"}, {"props", QVariantMap{{"n", 3}, {"b", true}}}}),
              (TelemetryEventPayload{"x", {{"n", "3"}, {"b", "true"}}}));
    EXPECT_EQ(TelemetryEventPayload::fromMap(QVariantMap{{"name", 4}, {"props", "p"}}),
              TelemetryEventPayload{});
}

TEST(HostEventPayloadsTest, AShortcutIdCrossesTheCodecAndOneTheAppCannotHoldIsNone) {
    for (const ShortcutUsed& used : {ShortcutUsed{3}, ShortcutUsed{}})
        EXPECT_EQ(ShortcutUsed::fromMap(acrossTheCodec(used.toMap())), used);
    // The id travels as qint64 on the wire.
    EXPECT_EQ(ShortcutUsed{9}.toMap(), (QVariantMap{{"id", qint64(9)}}));
    // 1 << 40 is more than the app can hold, and the string "3" and the double 3.0 have the wrong
    // type, so each reads as no id.
    for (const QVariant& id : {QVariant(qint64(1) << 40), QVariant("3"), QVariant(3.0)})
        EXPECT_EQ(ShortcutUsed::fromMap(QVariantMap{{"id", id}}).id, std::nullopt)
            << id.toString().toStdString();
}

TEST(HostEventPayloadsTest, AnUpdateStateCrossesTheCodecAndOnlyAMapOrNullCounts) {
    for (const UpdateState& state : {UpdateState{"1.4.2"}, UpdateState{}})
        EXPECT_EQ(UpdateState::fromMap(acrossTheCodec(state.toMap())), state);
    // An absent version is sent as an explicit null rather than left out.
    EXPECT_EQ(UpdateState{}.toMap(), (QVariantMap{{"version", QVariant()}}));
    // A map with a non-string version reads as a state with no version, but a bare string is not a
    // map, so fromMap returns nullopt instead of a state.
    EXPECT_EQ(UpdateState::fromMap(QVariantMap{{"version", 2}}), UpdateState{});
    EXPECT_EQ(UpdateState::fromMap(QVariant()), UpdateState{});
    EXPECT_EQ(UpdateState::fromMap(QStringLiteral("1.4.2")), std::nullopt);
}

TEST(HostEventPayloadsTest, ADatabaseProblemCrossesTheCodec) {
    const DatabaseProblem problem{"Error while opening the database: disk I/O error"};
    EXPECT_EQ(DatabaseProblem::fromMap(acrossTheCodec(problem.toMap())), problem);
    EXPECT_EQ(problem.toMap().keys(), QStringList{"message"});
    // A non-string message gives the default payload.
    EXPECT_EQ(DatabaseProblem::fromMap(QVariantMap{{"message", 5}}), DatabaseProblem{});
}
