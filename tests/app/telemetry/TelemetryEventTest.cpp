/*
 * Tests the telemetry event's JSON form, reading it back, version-4 id generation, and the
 * file-backed store that keeps the queue, the on/off switch and the install id. Events are written
 * with a fixed member order and UTC times in milliseconds. Reading back rejects a record whose id,
 * name or time is missing or malformed, but treats a malformed props member as empty. The store
 * tests write the queue file directly to check three things: any bad element makes the whole
 * stored queue load as empty, a full disk leaves the previously saved file in place, and a queue
 * left in the preferences moves to the file once.
 */
#include "app/features/telemetry/domain/TelemetryEvent.h"
#include "app/features/telemetry/data/PrefsTelemetryStore.h"
#include "app/features/telemetry/domain/UuidV4.h"

#include "platform/fake/MemoryKeyValueStore.h"
#include "support/FullDisk.h"
#include "support/FutureWait.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvik;

namespace {

// Parses an ISO-8601 time with optional milliseconds; a string that fails to parse gives an
// invalid QDateTime, so each fixture here must be well formed.
QDateTime at(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

} // namespace

TEST(TelemetryEventTest, JsonHasItsMembersInOrderAndPropsOnlyWhenPresent) {
    // With empty props, the props member is left out of the JSON entirely rather than written as
    // an empty object.
    const TelemetryEvent bare{"id-1", "app_launch", {}, at("2024-05-01T08:30:00.250Z")};
    // Compared as exact text, so member order and the compact form are part of what is checked;
    // the 250 ms come back as three digits.
    EXPECT_EQ(bare.toJson().toJson(),
              R"({"eventId":"id-1","name":"app_launch","occurredAt":"2024-05-01T08:30:00.250Z"})");
    const TelemetryEvent withProps{
        "id-2", "shortcut_used", {{"shortcut", "clipboard"}}, at("2024-05-01T10:30:00+02:00")};
    // The +02:00 offset is written in UTC, so 10:30+02:00 becomes 08:30Z, and a time without
    // milliseconds still gets .000.
    EXPECT_EQ(withProps.toJson().toJson(),
              R"({"eventId":"id-2","name":"shortcut_used","props":{"shortcut":"clipboard"},)"
              R"("occurredAt":"2024-05-01T08:30:00.000Z"})");
}

TEST(TelemetryEventTest, ReadingBackNeedsStringsAndATime) {
    struct Case {
        const char* json;
        bool valid;
        const char* time;
    };
    // Microseconds are cut to milliseconds (.250123 reads back as .250), and a props array is
    // ignored rather than rejecting the event. A time that does not parse, a numeric eventId or a
    // missing name each reject the whole event.
    const Case cases[] = {
        {R"({"eventId":"a","name":"n","occurredAt":"2024-05-01T08:30:00.250Z"})", true,
         "2024-05-01T08:30:00.250Z"},
        {R"({"eventId":"a","name":"n","occurredAt":"2024-05-01T08:30:00.250123Z"})", true,
         "2024-05-01T08:30:00.250Z"},
        {R"({"eventId":"a","name":"n","occurredAt":"2024-05-01T08:30:00Z","props":[1]})", true,
         "2024-05-01T08:30:00.000Z"},
        {R"({"eventId":"a","name":"n","occurredAt":"yesterday"})", false, ""},
        {R"({"eventId":1,"name":"n","occurredAt":"2024-05-01T08:30:00Z"})", false, ""},
        {R"({"eventId":"a","occurredAt":"2024-05-01T08:30:00Z"})", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto event = TelemetryEvent::fromJson(QJsonDocument::fromJson(c.json).object());
        ASSERT_EQ(event.has_value(), c.valid);
        if (event) {
            EXPECT_EQ(TelemetryEvent::formatTime(event->occurredAt), c.time);
            // None of the accepted cases has an object as props, so each must read back with empty
            // props.
            EXPECT_TRUE(event->props.isEmpty());
        }
    }
    // Props values that are not strings are kept as their text: the number 3 becomes "3" and true
    // becomes "true".
    const auto numbers = TelemetryEvent::fromJson(
        QJsonDocument::fromJson(
            R"({"eventId":"a","name":"n","occurredAt":"2024-05-01T08:30:00Z","props":{"n":3,"b":true}})")
            .object());
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->props, (QMap<QString, QString>{{"n", "3"}, {"b", "true"}}));
}

TEST(TelemetryEventTest, UuidsAreVersionFourInTheirTextForm) {
    // Requires lowercase hex, a 4 as the first digit of the third group (the version) and 8, 9, a
    // or b as the first digit of the fourth (the variant).
    const QRegularExpression form(
        "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = UuidV4::generate();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // All 200 ids must differ; a set smaller than 200 would mean a repeat.
    EXPECT_EQ(seen.size(), 200);
}

TEST(TelemetryEventTest, AStoredQueueWithAnyBadElementIsIgnoredWhole) {
    MemoryKeyValueStore preferences;
    QTemporaryDir config;
    const QString path = config.filePath("telemetry-queue.json");
    PrefsTelemetryStore store(preferences, path);
    // With no queue file and empty preferences, a fresh store loads an empty queue, reports
    // telemetry on and has no install id.
    EXPECT_TRUE(store.loadQueue().isEmpty());
    EXPECT_TRUE(store.isEnabled());
    EXPECT_FALSE(store.getInstallId());

    const TelemetryEvent event{"id-1", "app_launch", {{"k", "v"}}, at("2024-05-01T08:30:00Z")};
    // saveQueue gives a future; waiting for it makes sure the write is done before the load reads
    // the file.
    ASSERT_TRUE(test::waitFor(store.saveQueue({event, event})));
    const QList<TelemetryEvent> loaded = store.loadQueue();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[1].props.value("k"), "v");
    // Masks Qt's permission flags down to the group and other bits; all of them must be clear.
    EXPECT_EQ(QFileInfo(path).permissions().toInt() & 0x0077, 0) << "readable by its owner only";

    // Three bad contents: text that is not JSON, an object where an array is expected, and an
    // array whose valid first event is followed by a number. Each loads as empty, so the valid
    // event in the third is dropped too.
    for (const char* stored :
         {"not json", R"({"a":1})",
          R"([{"eventId":"a","name":"n","occurredAt":"2024-05-01T08:30:00Z"},7])"}) {
        SCOPED_TRACE(stored);
        QFile file(path);
        // Writes the file directly, not through the store, to put the bad content in place.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(stored);
        file.close();
        EXPECT_TRUE(store.loadQueue().isEmpty());
    }
    EXPECT_TRUE(store.setEnabled(false));
    // The switch is kept in the preferences as a bool.
    EXPECT_EQ(preferences.values.value(PrefsTelemetryStore::kEnabledKey).typeId(), QMetaType::Bool);
    EXPECT_FALSE(store.isEnabled());
    preferences.failWrites = true;
    // When the preferences refuse writes, setEnabled returns false instead of reporting the change
    // as saved.
    EXPECT_FALSE(store.setEnabled(true));
}

TEST(TelemetryEventTest, AQueueTheDiskCannotTakeKeepsTheOneSavedBefore) {
    MemoryKeyValueStore preferences;
    QTemporaryDir config;
    PrefsTelemetryStore store(preferences, config.filePath("telemetry-queue.json"));
    const TelemetryEvent event{"id-1", "app_launch", {}, at("2024-05-01T08:30:00Z")};
    ASSERT_TRUE(test::waitFor(store.saveQueue({event, event})));
    {
        const test::FullDisk full;
        // While FullDisk is in scope the save's future still finishes, but the file keeps the
        // earlier two events, which the load below shows.
        ASSERT_TRUE(test::waitFor(store.saveQueue({event, event, event})));
    }
    EXPECT_EQ(store.loadQueue().size(), 2);
}

// An older version kept the queue in the preferences: it moves to its own file once.
TEST(TelemetryEventTest, AQueueInThePreferencesIsTakenOverOnce) {
    MemoryKeyValueStore preferences;
    QTemporaryDir config;
    preferences.values.insert(
        PrefsTelemetryStore::kQueueKey,
        QString(R"([{"eventId":"a","name":"app_launch","occurredAt":"2024-05-01T08:30:00Z"}])"));
    PrefsTelemetryStore store(preferences, config.filePath("telemetry-queue.json"));
    // The queue stored as a JSON string under kQueueKey is read on the first load, and the key is
    // then gone from the preferences. The second load still finds the event, so it was written to
    // the file and not dropped.
    ASSERT_EQ(store.loadQueue().size(), 1);
    EXPECT_FALSE(preferences.values.contains(PrefsTelemetryStore::kQueueKey));
    EXPECT_EQ(store.loadQueue().size(), 1);
}
