/*
 * Runs ModelRuntimeStartup::start against a FakeModelRuntime that initializes, fails or never
 * finishes, with a ManualClock driving the wait. The returned future never finishes synchronously.
 * It settles through queued events when the runtime answers, or when the clock reaches kWait if it
 * does not. Only a ready runtime stays registered. AiAssistBinding is then wired on each engine,
 * and ensureDownloaded must end without a failed download only when the runtime was ready.
 */
#include "app/features/ai_assist/data/ModelRuntimeStartup.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/ai_assist/domain/LocalInferenceEngine.h"
#include "app/features/ai_assist/presentation/AiAssistBinding.h"
#include "support/FakeModelRuntime.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using namespace std::chrono_literals;
using test::FakeModelRuntime;

TEST(ModelRuntimeStartupTest, AFailingOrStuckRuntimeLeavesTheAppWithoutAi) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QStringList initializeFailures;
        bool stuck;
        bool ready;
    } cases[] = {
        {"ready", {}, false, true},
        {"failing", {"no CPU backend"}, false, false},
        {"stuck", {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ManualClock clock;
        PlatformServices platform;
        AppEngine engine(nullptr, platform);
        engine.setClock(clock);
        auto runtime = std::make_shared<FakeModelRuntime>(dir.path());
        runtime->script.initializeFailures = c.initializeFailures;
        // holdInitialize leaves initialization unfinished, so only the clock can end the wait.
        runtime->script.holdInitialize = c.stuck;
        engine.services().putPermanent<ModelRuntime>(runtime);

        QFuture<bool> started = ModelRuntimeStartup::start(engine);
        // The wait never blocks: the future settles through the event loop or the clock.
        EXPECT_FALSE(started.isFinished());
        test::runQueuedEvents();
        EXPECT_EQ(started.isFinished(), !c.stuck);
        // Nothing changes just before kWait; the final millisecond settles a stuck startup as not
        // ready.
        clock.advance(ModelRuntimeStartup::kWait - 1ms);
        EXPECT_EQ(started.isFinished(), !c.stuck);
        clock.advance(1ms);
        ASSERT_TRUE(started.isFinished());
        EXPECT_EQ(started.result(), c.ready);
        // A failing or stuck runtime is removed from the services it was put into above.
        EXPECT_EQ(engine.services().isRegistered<ModelRuntime>(), c.ready);

        AiAssistBinding::dependencies(engine);
        QFuture<void> downloaded =
            engine.services().find<LocalInferenceEngine>().ensureDownloaded();
        // ensureDownloaded must still return a future that waitFor can finish, even when no
        // runtime is registered.
        ASSERT_TRUE(test::waitFor(downloaded));
        EXPECT_EQ(downloaded.isValid() &&
                      !engine.services().find<LocalInferenceEngine>().downloadFailed(),
                  c.ready);
    }
}

} // namespace
} // namespace zorvik
