#include "app/features/ai_assist/data/ModelRuntimeStartup.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/ai_assist/domain/LocalInferenceEngine.h"
#include "app/features/ai_assist/presentation/AiAssistBinding.h"
#include "support/FakeModelRuntime.h"
#include "support/FutureWait.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::FakeModelRuntime;

// A runtime whose start never ends.
class StuckRuntime : public FakeModelRuntime {
public:
    using FakeModelRuntime::FakeModelRuntime;
    QFuture<void> initialize() override {
        started.start();
        return started.future();
    }
    QPromise<void> started;
};

TEST(ModelRuntimeStartupTest, AFailingOrStuckRuntimeLeavesTheAppWithoutAi) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        std::function<std::shared_ptr<FakeModelRuntime>()> make;
        bool ready;
    } cases[] = {
        {"ready", [&] { return std::make_shared<FakeModelRuntime>(dir.path()); }, true},
        {"failing",
         [&] {
             auto runtime = std::make_shared<FakeModelRuntime>(dir.path());
             runtime->script.initializeFailures = {"no CPU backend"};
             return runtime;
         },
         false},
        {"stuck", [&] { return std::make_shared<StuckRuntime>(dir.path()); }, false},
    };
    for (const auto& c : cases) {
        PlatformServices platform;
        AppEngine engine(nullptr, platform);
        engine.services().putPermanent<ModelRuntime>(c.make());
        EXPECT_EQ(ModelRuntimeStartup::run(engine, 200), c.ready) << c.name;
        EXPECT_EQ(engine.services().isRegistered<ModelRuntime>(), c.ready) << c.name;

        AiAssistBinding::dependencies(engine);
        QFuture<void> downloaded =
            engine.services().find<LocalInferenceEngine>().ensureDownloaded();
        ASSERT_TRUE(test::waitFor(downloaded)) << c.name;
        EXPECT_EQ(downloaded.isValid() &&
                      !engine.services().find<LocalInferenceEngine>().downloadFailed(),
                  c.ready)
            << c.name;
    }
}

} // namespace
} // namespace zorvik
