#include "app/entry/TranslateMainEntryPoint.h"

#include "app/common/SharedViews.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/translate_shortcut/di/TranslateShortcutBinding.h"

namespace zorvik {

// The translate panel.
void TranslateMainEntryPoint::run(AppEngine& engine) {
    SharedViews::install(engine);
    TranslateShortcutBinding::dependencies(engine);
    engine.runRootView(QStringLiteral("features/translate_shortcut/presentation/TranslateApp.qml"));
}

} // namespace zorvik
