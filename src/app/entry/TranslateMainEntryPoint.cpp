#include "app/entry/TranslateMainEntryPoint.h"

#include "app/common/SharedViews.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/translate_shortcut/di/TranslateShortcutBinding.h"
#include "app/features/update_badge/presentation/UpdateBadgeController.h"

namespace zorvik {

// The translate panel.
void TranslateMainEntryPoint::run(AppEngine& engine) {
    SharedViews::install(engine);
    UpdateBadgeController::install(engine);
    TranslateShortcutBinding::dependencies(engine);
    engine.runRootView(QStringLiteral("features/translate_shortcut/presentation/TranslateApp.qml"));
}

} // namespace zorvik
