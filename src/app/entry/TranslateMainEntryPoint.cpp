#include "app/entry/TranslateMainEntryPoint.h"

#include "app/common/AppFonts.h"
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
    // The panel's texts are in the display font, registered as the view is built: the host
    // builds it after the main window's first frame, which does not use the font.
    engine.runRootView(QStringLiteral("features/translate_shortcut/presentation/TranslateApp.qml"),
                       {}, [] { AppFonts::load(); });
}

} // namespace zorvik
