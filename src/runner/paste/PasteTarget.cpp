#include "runner/paste/PasteTarget.h"

#include <QLoggingCategory>

namespace zorvik {

namespace {

Q_LOGGING_CATEGORY(lcPasteTarget, "zorvik.paste")

} // namespace

void PasteTarget::rememberFrontmost(std::optional<FrontmostApplicationInfo> frontmost) {
    if (frontmost)
        application_ = std::move(frontmost);
}

void PasteTarget::rememberForAi(std::optional<FrontmostApplicationInfo> frontmost,
                                bool editorActive) {
    if (!editorActive && frontmost && frontmost->isThisApplication()) {
        qCInfo(lcPasteTarget).noquote()
            << "[Translate] rememberAiPasteTarget: frontmost es Zorvik "
               "sin editor key — se conserva el destino externo anterior";
        return;
    }
    application_ = std::move(frontmost);
}

} // namespace zorvik
