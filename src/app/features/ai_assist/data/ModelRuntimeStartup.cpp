/*
 * Makes sure the engine has a model runtime registered, starts its initialisation and races it
 * against a deadline timer on the engine's clock. The deadline callback and the initialisation's
 * completion both call settle on one shared Pending, whose settled flag lets only the first of
 * them resolve the returned future. A failure from either side logs a warning and removes the
 * runtime from the engine's services, so the result is false and the app runs on without it.
 */
#include "app/features/ai_assist/data/ModelRuntimeStartup.h"

#include "app/core/engine/AppEngine.h"
#include "app/core/model_runtime/LlamaModelRuntime.h"
#include "ground/async/FailedFuture.h"
#include "ground/logging/LogCategories.h"
#include "platform/AppDirectories.h"

#include <QPointer>
#include <QPromise>

#include <optional>

namespace zorvik {
namespace {

// Registers a LlamaModelRuntime only when no ModelRuntime is registered yet and the platform gives
// a non-empty data folder; otherwise it returns what is registered, or null when neither holds.
std::shared_ptr<ModelRuntime> registeredRuntime(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    AppDirectories* directories = engine.platform().directories;
    if (!services.isRegistered<ModelRuntime>() && directories) {
        const QString dataDir = directories->appDataDir();
        if (!dataDir.isEmpty())
            services.putPermanent<ModelRuntime>(std::make_shared<LlamaModelRuntime>(dataDir));
    }
    return services.isRegistered<ModelRuntime>() ? services.findShared<ModelRuntime>() : nullptr;
}

// Settles the start once: the runtime's own end or the deadline, whichever comes first.
struct Pending {
    QPromise<bool> promise;
    TimerHandle deadline;
    bool settled = false;
};

// Every call after the first returns at once, so the promise gets exactly one result. With a
// failure the result is false, and the runtime is removed only while the engine still exists.
void settle(const std::shared_ptr<Pending>& pending, AppEngine* engine,
            const std::optional<QString>& failure) {
    if (pending->settled)
        return;
    pending->settled = true;
    pending->deadline.stop();
    if (failure) {
        qCWarning(lcModel).noquote()
            << "[AI] the model runtime did not start:" << *failure << "- the AI is unavailable";
        if (engine)
            engine->services().remove<ModelRuntime>({}, true);
    }
    pending->promise.addResult(!failure);
    pending->promise.finish();
}

} // namespace

QFuture<bool> ModelRuntimeStartup::start(AppEngine& engine, std::chrono::milliseconds wait) {
    const std::shared_ptr<ModelRuntime> runtime = registeredRuntime(engine);
    if (!runtime) {
        qCWarning(lcModel).noquote() << "[AI] no model runtime; the AI is unavailable";
        return QtFuture::makeReadyFuture(false);
    }

    QFuture<void> initialized;
    // A throwing initialize becomes a failed future, so it settles through the same completion
    // path as an asynchronous failure.
    try {
        initialized = runtime->initialize();
    } catch (const std::exception& e) {
        initialized = failedFuture(QString::fromUtf8(e.what()));
    }
    auto pending = std::make_shared<Pending>();
    pending->promise.start();
    // The guard turns null if the engine is destroyed first; settle then skips removing the
    // runtime.
    QPointer<AppEngine> guard(&engine);
    pending->deadline = engine.clock().singleShot(wait, &engine, [pending, guard, wait] {
        settle(pending, guard, QStringLiteral("not ready after %1 ms").arg(qint64(wait.count())));
    });
    // The runtime is held until its start has ended, also when the deadline came first.
    whenFinished(initialized, &engine, [pending, guard, runtime](const QFuture<void>& done) {
        settle(pending, guard, failureOf(done));
    });
    return pending->promise.future();
}

} // namespace zorvik
