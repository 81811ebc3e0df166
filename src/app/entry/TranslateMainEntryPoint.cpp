#include "app/entry/TranslateMainEntryPoint.h"

#include "app/common/SharedViews.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/update_badge/presentation/UpdateBadgeController.h"

namespace zorvik {

// The translate panel.
void TranslateMainEntryPoint::run(AppEngine& engine) {
    SharedViews::install(engine);
    UpdateBadgeController::install(engine);
    engine.runRootView(QStringLiteral("features/translate_shortcut/presentation/TranslateApp.qml"));
}

} // namespace zorvik
