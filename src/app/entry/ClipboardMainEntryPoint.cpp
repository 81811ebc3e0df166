#include "app/entry/ClipboardMainEntryPoint.h"

#include "app/core/engine/AppEngine.h"

namespace zorvik {

// The clipboard panel.
void ClipboardMainEntryPoint::run(AppEngine& engine) {
    engine.runRootView(QStringLiteral("features/clipboard_history/presentation/ClipboardApp.qml"));
}

} // namespace zorvik
