/*
 * Tests TelemetryService against a scripted backend, the real file-backed store wrapped to count
 * its saves, and a manual clock, so the service's timers fire only when a test advances that
 * clock. The Telemetry fixture builds these and constructs the service last. restart replaces the
 * service over the same store and backend to act as a second launch. The cases cover first-run and
 * launch events, the queue limit, how batches follow the backend's answers, events that arrive
 * while a batch is away, the settings switch, and how often the queue is saved.
 */
#include "app/features/telemetry/domain/TelemetryService.h"
#include "app/features/telemetry/data/PrefsTelemetryStore.h"
#include "app/features/telemetry/presentation/TelemetrySettingsController.h"

#include "platform/fake/MemoryKeyValueStore.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"

#include <QFile>
#include <QPromise>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvik;
using namespace std::chrono_literals;
using zorvik::test::waitFor;
using zorvik::test::waitUntil;

namespace {

// A backend that answers each batch with the next scripted result, or holds the batch until the
// test releases it.
struct ScriptedApi : TelemetryApi {
    // When false, the service is told that no backend is set up.
    bool configured = true;
    // Answers are used in order, one per batch; once the list is empty, every batch counts as
    // sent.
    QList<TelemetrySendResult> results;
    // When true, the next batch stays pending until release is called.
    bool hold = false;
    // Every batch the service hands over, held ones included, in sending order.
    QList<QList<TelemetryEvent>> batches;
    // The promise behind the pending batch; only the latest held batch is kept.
    std::shared_ptr<QPromise<TelemetrySendResult>> held;

    bool isConfigured() const override { return configured; }
    QFuture<TelemetrySendResult> sendBatch(const QString&, const QList<TelemetryEvent>& events,
                                           const QString&, const QString&) override {
        batches.append(events);
        if (hold) {
            held = std::make_shared<QPromise<TelemetrySendResult>>();
            // start puts the future in the running state, so the service sees the batch as
            // pending.
            held->start();
            return held->future();
        }
        return QtFuture::makeReadyFuture(results.isEmpty() ? TelemetrySendResult::sent
                                                           : results.takeFirst());
    }
    // Clears hold first, so batches sent after this answer get scripted answers. It needs a held
    // batch, because held is used without a check.
    void release(TelemetrySendResult result) {
        hold = false;
        held->addResult(result);
        held->finish();
    }
};

// The real store, counting its saves and keeping the last one's future to wait on.
struct CountingStore : PrefsTelemetryStore {
    using PrefsTelemetryStore::PrefsTelemetryStore;
    // Counts every save, including the ones the service makes on its timer, and keeps the latest
    // future so tests can wait until it is on disk.
    QFuture<void> saveQueue(const QList<TelemetryEvent>& events) override {
        ++saves;
        return last = PrefsTelemetryStore::saveQueue(events);
    }
    int saves = 0;
    // A ready future, so waiting on it before any save returns at once.
    QFuture<void> last = QtFuture::makeReadyFuture();
};

// Members are built in declaration order: queuePath needs config, store needs preferences and
// queuePath, and the service made in restart needs store, api and clock.
struct Telemetry {
    test::ManualClock clock;
    MemoryKeyValueStore preferences;
    QTemporaryDir config;
    QString queuePath = config.filePath("telemetry-queue.json");
    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>(preferences, queuePath);
    std::shared_ptr<ScriptedApi> api = std::make_shared<ScriptedApi>();
    // Owned by the fixture alone, so restart and reset can end it while store and api live on.
    std::unique_ptr<TelemetryService> service;

    Telemetry() { restart(); }
    // Lets the pending save run and waits until it is on disk.
    void settle() {
        // Advancing by the save interval makes the service's pending save fire on the manual
        // clock; waitFor then waits until that write is done.
        clock.advance(TelemetryService::kSaveInterval);
        ASSERT_TRUE(waitFor(store->last));
    }
    QByteArray queueFile() const {
        QFile file(queuePath);
        // A missing file reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void restart() {
        // The version source returns a ready future and the system name is fixed. Store and api
        // are shared, so a restarted service uses the same queue file and the same scripted
        // answers.
        service = std::make_unique<TelemetryService>(
            store, api,
            TelemetryService::Sources{[] { return QtFuture::makeReadyFuture(QString("1.0")); },
                                      [] { return QString("Debian 12"); }},
            clock);
    }
    // Writes count events named stored-0 onwards straight through the store and saves an install
    // id, so bootstrap takes the start as a later one and adds only app_launch.
    void storeQueue(int count) {
        QList<TelemetryEvent> events;
        for (int i = 0; i < count; ++i)
            events.append(
                {QString("stored-%1").arg(i), "old", {}, QDateTime::currentDateTimeUtc()});
        // Goes through CountingStore, so this write counts as one save.
        waitFor(store->saveQueue(events));
        store->saveInstallId("install");
    }
    QStringList names() const {
        QStringList names;
        for (const TelemetryEvent& event : service->queue())
            names << event.name;
        return names;
    }
};

// Batch sizes in sending order, for comparing with the expected lists.
QList<qsizetype> sizes(const QList<QList<TelemetryEvent>>& batches) {
    QList<qsizetype> out;
    for (const auto& batch : batches)
        out << batch.size();
    return out;
}

} // namespace

TEST(TelemetryServiceTest, TheFirstStartMakesAnIdAndRecordsFirstRunThenLaunch) {
    Telemetry t;
    // A retry answer keeps the launch batch queued, so the names can be read from memory.
    t.api->results = {TelemetrySendResult::retry};
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    const std::optional<QString> id = t.store->getInstallId();
    ASSERT_TRUE(id);
    // The first run is recorded before the launch.
    EXPECT_EQ(t.names(), (QStringList{"app_first_run", "app_launch"}));

    // settle puts the queue on disk before the service is replaced, so the second service loads
    // both events from the first start.
    t.settle();
    t.restart();
    t.api->results = {TelemetrySendResult::retry};
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    // The second start reuses the stored id and adds only app_launch.
    EXPECT_EQ(t.store->getInstallId(), id);
    EXPECT_EQ(t.names(), (QStringList{"app_first_run", "app_launch", "app_launch"}));
}

TEST(TelemetryServiceTest, WithoutABackendAddressNothingIsQueued) {
    Telemetry t;
    t.storeQueue(3);
    // With no backend configured, the stored queue is not taken into memory and new events are
    // dropped.
    t.api->configured = false;
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    t.service->track("anything");
    t.service->trackGlobalShortcut(2);
    t.clock.advance(TelemetryService::kSaveInterval);
    EXPECT_TRUE(t.service->queue().isEmpty());
    // The single save is the one storeQueue made; the save interval passing adds none.
    EXPECT_EQ(t.store->saves, 1) << "only the test's own";
    EXPECT_TRUE(t.api->batches.isEmpty());
}

TEST(TelemetryServiceTest, SwitchedOffAtStartNothingIsQueuedOrSent) {
    Telemetry t;
    // Switched off before bootstrap: no launch event is queued and nothing goes out.
    t.store->setEnabled(false);
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    t.service->track("anything");
    EXPECT_TRUE(t.service->queue().isEmpty());
    EXPECT_TRUE(t.api->batches.isEmpty());
}

TEST(TelemetryServiceTest, BatchesFollowTheBackendsAnswers) {
    struct Case {
        const char* name;
        QList<TelemetrySendResult> results;
        QList<qsizetype> batchSizes;
        qsizetype left;
    };
    using R = TelemetrySendResult;
    // 1200 events go out in batches of at most 500 (500, 500, 200). A retry answer stops the flush
    // and keeps the rest; a drop answer discards that batch and goes on. For drop then retry, the
    // first 500 are gone and the retried 500 stay queued with the 200 not yet sent, leaving 700.
    const Case cases[] = {
        {"all sent", {}, {500, 500, 200}, 0},
        {"unavailable first", {R::retry}, {500}, 1200},
        {"refused first", {R::drop}, {500, 500, 200}, 0},
        {"refused then unavailable", {R::drop, R::retry}, {500, 500}, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Telemetry t;
        // With the launch this makes 1200.
        t.storeQueue(1199); // and bootstrap adds "app_launch"
        t.api->results = c.results;
        // bootstrap's future finishes after the flush, so batches and queue can be checked right
        // away.
        ASSERT_TRUE(waitFor(t.service->bootstrap()));
        EXPECT_EQ(sizes(t.api->batches), c.batchSizes);
        EXPECT_EQ(t.service->queue().size(), c.left);
        t.settle();
        // After settle, the file holds as many events as memory.
        EXPECT_EQ(t.store->loadQueue().size(), c.left);
        // No flush is still running once the answers stop.
        EXPECT_FALSE(t.service->flushing());
    }
}

TEST(TelemetryServiceTest, TheQueueKeepsTheNewestFiveThousand) {
    Telemetry t;
    t.api->results = {TelemetrySendResult::retry};
    // 5000 stored plus app_launch makes 5001; the oldest, stored-0, is dropped, so the queue
    // starts at stored-1 and ends with the launch.
    t.storeQueue(5000);
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    ASSERT_EQ(t.service->queue().size(), 5000);
    EXPECT_EQ(t.service->queue().first().eventId, "stored-1");
    EXPECT_EQ(t.service->queue().last().name, "app_launch");
}

TEST(TelemetryServiceTest, EventsTrimmedOrAddedWhileABatchIsAwayAreNeitherLostNorSentTwice) {
    Telemetry t;
    t.storeQueue(4999);
    t.api->hold = true;
    // The first batch of 500 stays pending because hold is set, so bootstrap's future is still
    // running.
    QFuture<void> flushed = t.service->bootstrap(); // 5000 queued, the first 500 away
    ASSERT_EQ(t.api->batches.size(), 1);
    t.service->track("during"); // trims "stored-0", which is in the batch
    // Releasing with sent lets the flush go on; later batches get the default answer, sent.
    t.api->release(TelemetrySendResult::sent);
    ASSERT_TRUE(waitFor(flushed));
    EXPECT_TRUE(t.service->queue().isEmpty());
    // Every event once: the 5000 queued at the start and "during".
    QSet<QString> sent;
    qsizetype total = 0;
    QStringList names;
    for (const auto& batch : t.api->batches)
        for (const TelemetryEvent& event : batch) {
            sent.insert(event.eventId);
            names << event.name;
            ++total;
        }
    // 5001 events and 5001 distinct ids: stored-0 was sent once despite the trim, and nothing was
    // sent twice.
    EXPECT_EQ(total, 5001);
    EXPECT_EQ(sent.size(), 5001);
    EXPECT_EQ(names.last(), "during");
}

TEST(TelemetryServiceTest, GlobalShortcutsUseTheirTelemetryNames) {
    Telemetry t;
    t.api->results = {TelemetrySendResult::retry};
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    // The queue ends up with the first run, the launch and two shortcut events: 2 and 7 add
    // nothing, 11 is recorded as clipboard and 10 as mute_mic.
    t.service->trackGlobalShortcut(2);
    t.service->trackGlobalShortcut(7);
    t.service->trackGlobalShortcut(11);
    t.service->trackGlobalShortcut(10);
    const QList<TelemetryEvent>& queue = t.service->queue();
    ASSERT_EQ(queue.size(), 4);
    EXPECT_EQ(queue[2].name, "shortcut_used");
    EXPECT_EQ(queue[2].props, (QMap<QString, QString>{{"shortcut", "clipboard"}}));
    EXPECT_EQ(queue[3].props.value("shortcut"), "mute_mic");
}

TEST(TelemetryServiceTest, SwitchingOffEmptiesTheQueueEverywhereAndOnTakesEffectAtOnce) {
    Telemetry t;
    t.api->results = {TelemetrySendResult::retry};
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    TelemetrySettingsController controller(
        std::shared_ptr<TelemetryService>(t.service.get(), [](TelemetryService*) {}));
    EXPECT_TRUE(controller.enabled());
    // Switching off clears the in-memory queue, saves the empty queue without waiting for the save
    // timer, and stores false. The note stays empty because that write succeeded.
    controller.toggle(false);
    EXPECT_FALSE(controller.enabled());
    EXPECT_EQ(controller.note(), "");
    EXPECT_TRUE(t.service->queue().isEmpty());
    ASSERT_TRUE(waitFor(t.store->last)); // at once, not a second later
    EXPECT_EQ(t.queueFile(), "[]");
    EXPECT_EQ(t.preferences.values.value(PrefsTelemetryStore::kEnabledKey), QVariant(false));
    // Events tracked while off are dropped, and switching on takes effect in this run, so only
    // counted is queued.
    t.service->track("ignored");
    controller.toggle(true);
    t.service->track("counted");
    EXPECT_EQ(t.names(), QStringList{"counted"});
}

TEST(TelemetryServiceTest, EventsBearTheClocksTimeAndTheQueueGoesOutEveryFifteenMinutes) {
    using namespace std::chrono_literals;
    Telemetry t;
    // Events take their time from the manual clock, so the launch reads back with this exact time,
    // 250 ms included.
    t.clock.setEpochMs(
        QDateTime::fromString("2026-03-01T10:00:00.250Z", Qt::ISODateWithMs).toMSecsSinceEpoch());
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    // The launch goes out during bootstrap instead of waiting for the flush interval.
    ASSERT_EQ(t.api->batches.size(), 1); // the launch, at once
    EXPECT_EQ(TelemetryEvent::formatTime(t.api->batches[0][0].occurredAt),
              "2026-03-01T10:00:00.250Z");

    t.clock.advance(1min);
    t.service->track("later");
    // One millisecond short of the flush interval since bootstrap; processEvents lets any timer
    // that has fired run before counting.
    t.clock.advance(TelemetryService::kFlushInterval - 1min - 1ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.api->batches.size(), 1);
    t.clock.advance(1ms);
    // Polled, since the batch is sent from the event loop.
    ASSERT_TRUE(waitUntil([&] { return t.api->batches.size() == 2; }));
    EXPECT_EQ(t.api->batches[1][0].name, "later");
    // later carries the clock's time when it was tracked, one minute after the start.
    EXPECT_EQ(TelemetryEvent::formatTime(t.api->batches[1][0].occurredAt),
              "2026-03-01T10:01:00.250Z");
}

// The preferences file cannot be written: the switch says the choice was not saved, and the queue
// the user switched off is gone for the next run too.
TEST(TelemetryServiceTest, SwitchingOffWithoutWritablePreferencesSaysSoAndSendsNothingOld) {
    Telemetry t;
    t.storeQueue(7);
    t.api->results = {TelemetrySendResult::retry};
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    // 7 stored plus the launch makes 8, none of them sent because of the retry answer.
    ASSERT_EQ(t.service->queue().size(), 8);
    // From here the preferences refuse writes, so the switch cannot be stored.
    t.preferences.failWrites = true;
    TelemetrySettingsController controller(
        std::shared_ptr<TelemetryService>(t.service.get(), [](TelemetryService*) {}));
    controller.toggle(false);
    EXPECT_FALSE(controller.enabled());
    // The switch still turns off for this run, and the note says the choice was not kept.
    EXPECT_EQ(controller.note(), "This choice could not be saved; it holds until Zorvik quits.");
    t.service->track("after");
    EXPECT_TRUE(t.service->queue().isEmpty());
    // The empty queue is still written to its file, which does not depend on the preferences.
    ASSERT_TRUE(waitFor(t.store->last));

    t.api->batches.clear();
    t.restart();
    // The second service has no stored false, so it starts switched on but finds the queue file
    // empty, and only its own launch goes out.
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    QStringList sent;
    for (const auto& batch : t.api->batches)
        for (const TelemetryEvent& event : batch)
            sent << event.name;
    EXPECT_EQ(sent, QStringList{"app_launch"})
        << "the 7 old events and the first launch stay unsent";
}

// 100 events in a burst share one save a second later, and none goes into the preferences.
TEST(TelemetryServiceTest, TheQueueIsSavedAtMostOncePerIntervalAndNotIntoThePreferences) {
    Telemetry t;
    t.api->results = {TelemetrySendResult::retry};
    ASSERT_TRUE(waitFor(t.service->bootstrap()));
    // Settles first, so the saves counted in before include bootstrap's.
    t.settle();
    const int before = t.store->saves;
    for (int i = 0; i < 100; ++i)
        t.service->track("burst");
    // No save until a full save interval has passed since the burst; then one save covers all 100.
    t.clock.advance(TelemetryService::kSaveInterval - 1ms);
    EXPECT_EQ(t.store->saves, before);
    t.clock.advance(1ms);
    EXPECT_EQ(t.store->saves, before + 1);
    ASSERT_TRUE(waitFor(t.store->last));
    // 102 in the file: first run, launch and the 100 burst events.
    EXPECT_EQ(PrefsTelemetryStore::parseQueue(t.queueFile()).size(), 102);
    // The queue is never written under the preferences key.
    EXPECT_FALSE(t.preferences.values.contains(PrefsTelemetryStore::kQueueKey));

    SCOPED_TRACE("a save still waiting when the app quits");
    t.service->track("last");
    // The service goes before its save timer fires, then the store; a new store over the same file
    // must still find last as the newest event.
    t.service.reset();
    t.store.reset(); // its writer finishes what it was given
    CountingStore reopened(t.preferences, t.queuePath);
    EXPECT_EQ(reopened.loadQueue().last().name, "last");
}
