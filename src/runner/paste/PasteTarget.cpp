#include "runner/paste/PasteTarget.h"

#include "ground/logging/LogCategories.h"

namespace zorvik {

void PasteTarget::rememberFrontmost(std::optional<FrontmostApplicationInfo> frontmost) {
    if (frontmost)
        application_ = std::move(frontmost);
}

void PasteTarget::rememberForAi(std::optional<FrontmostApplicationInfo> frontmost,
                                bool editorActive) {
    if (!editorActive && frontmost && frontmost->isThisApplication()) {
        qCInfo(lcPaste).noquote() << "[Translate] rememberAiPasteTarget: frontmost es Zorvik "
                                     "sin editor key — se conserva el destino externo anterior";
        return;
    }
    application_ = std::move(frontmost);
}

} // namespace zorvik
