#include "app/features/ai_assist/data/ModelRuntimeStartup.h"

#include "app/core/engine/AppEngine.h"
#include "app/core/model_runtime/LlamaModelRuntime.h"
#include "app/features/ai_assist/data/FutureCallbacks.h"
#include "platform/AppDirectories.h"

#include <QDebug>
#include <QEventLoop>
#include <QTimer>

namespace zorvik {

bool ModelRuntimeStartup::run(AppEngine& engine, int waitMs) {
    ServiceContainer& services = engine.services();
    AppDirectories* directories = engine.platform().directories;
    if (!services.isRegistered<ModelRuntime>() && directories) {
        const QString dataDir = directories->appDataDir();
        if (!dataDir.isEmpty())
            services.putPermanent<ModelRuntime>(std::make_shared<LlamaModelRuntime>(dataDir));
    }
    const std::shared_ptr<ModelRuntime> runtime =
        services.isRegistered<ModelRuntime>() ? services.findShared<ModelRuntime>() : nullptr;
    if (!runtime) {
        qWarning().noquote() << "[AI] no model runtime; the AI is unavailable";
        return false;
    }

    QFuture<void> initialized;
    try {
        initialized = runtime->initialize();
    } catch (const std::exception& e) {
        initialized = FutureCallbacks::failed(QString::fromUtf8(e.what()));
    }
    if (!initialized.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<void> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(initialized);
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }

    const std::optional<QString> failure =
        initialized.isFinished()
            ? FutureCallbacks::failureOf(initialized)
            : std::optional<QString>(QStringLiteral("not ready after %1 ms").arg(waitMs));
    if (!failure)
        return true;
    qWarning().noquote() << "[AI] the model runtime did not start:" << *failure
                         << "- the AI is unavailable";
    services.remove<ModelRuntime>({}, true);
    // A runtime still starting is released once it has finished.
    if (!initialized.isFinished())
        FutureCallbacks::whenFinished(initialized, &engine, [runtime](const QFuture<void>&) {});
    return false;
}

} // namespace zorvik
