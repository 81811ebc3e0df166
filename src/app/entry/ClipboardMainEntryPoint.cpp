#include "app/entry/ClipboardMainEntryPoint.h"

#include "app/common/AppFonts.h"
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
    // The panel's texts are in the display font, registered as the view is built: the host
    // builds it after the main window's first frame, which does not use the font.
    engine.runRootView(QStringLiteral("features/clipboard_history/presentation/ClipboardApp.qml"),
                       {}, [] { AppFonts::load(); });
}

} // namespace zorvik
