#include "app/entry/MainEntryPoint.h"

#include "app/common/SharedViews.h"
#include "app/core/engine/AppEngine.h"
#include "app/entry/MainChannelHandlers.h"
#include "app/features/ai_assist/data/ModelRuntimeStartup.h"
#include "app/features/ai_assist/presentation/AiAssistBinding.h"
#include "app/features/notes/di/NotesBinding.h"
#include "app/features/settings/di/SettingsBinding.h"
#include "app/features/telemetry/di/TelemetryBinding.h"
#include "app/features/telemetry/domain/TelemetryService.h"
#include "app/features/update_badge/presentation/UpdateBadgeController.h"
#include "app/shell/HomeMacPage.h"
#include "ground/logging/LogCategories.h"

#include <QPointer>

namespace zorvik {
namespace {

// Not awaited: the window does not wait for the stored queue or the first upload.
void startTelemetry(AppEngine& engine) {
    try {
        engine.services().find<TelemetryService>().bootstrap();
    } catch (const std::exception& error) {
        qCWarning(lcTelemetry).noquote() << "[Telemetry] not started:" << error.what();
    }
}

} // namespace

// The main notes window. The order matters: the model runtime has started (or given up) before
// the notes, and the router's handlers exist before the first view. The wait for the runtime
// is a continuation: the event loop runs on meanwhile.
void MainEntryPoint::run(AppEngine& engine) {
    SharedViews::install(engine);
    QPointer<AppEngine> guard(&engine);
    ModelRuntimeStartup::start(engine).then(&engine, [guard](bool) {
        if (!guard)
            return;
        try {
            afterModelRuntime(*guard);
        } catch (const std::exception& e) {
            guard->reportStartFailure("main failed to start: " + QString::fromUtf8(e.what()));
        }
    });
}

void MainEntryPoint::afterModelRuntime(AppEngine& engine) {
    NotesBinding::dependencies(engine);
    MainChannelHandlers::registerOpenSettings(engine);
    UpdateBadgeController::install(engine);
    SettingsBinding::registerLocalShortcuts(engine);
    TelemetryBinding::dependencies(engine);
    startTelemetry(engine);
    MainChannelHandlers::registerTelemetry(engine);
    // The AI objects the main page uses; the page's own run of the binding finds them.
    AiAssistBinding::dependencies(engine);
    HomeMacPage::build(engine);
    engine.runRootView(QStringLiteral("shell/MainApp.qml"));
}

} // namespace zorvik
