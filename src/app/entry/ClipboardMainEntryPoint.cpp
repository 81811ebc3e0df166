#include "app/entry/ClipboardMainEntryPoint.h"

#include "app/common/SharedViews.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/clipboard_history/di/ClipboardHistoryBinding.h"
#include "app/features/notes/di/NotesBinding.h"
#include "app/features/update_badge/presentation/UpdateBadgeController.h"

namespace zorvik {

// The clipboard panel.
void ClipboardMainEntryPoint::run(AppEngine& engine) {
    SharedViews::install(engine);
    NotesBinding::dependencies(engine);
    ClipboardHistoryBinding::dependencies(engine);
    UpdateBadgeController::install(engine);
    engine.runRootView(QStringLiteral("features/clipboard_history/presentation/ClipboardApp.qml"));
}

} // namespace zorvik
