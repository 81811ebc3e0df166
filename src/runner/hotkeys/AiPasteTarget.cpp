#include "runner/hotkeys/AiPasteTarget.h"

#include "runner/panels/TranslateLogging.h"

namespace zorvik {

std::optional<FrontmostApplicationInfo>
AiPasteTarget::chosen(bool editorActive, const std::optional<FrontmostApplicationInfo>& frontmost,
                      const std::optional<FrontmostApplicationInfo>& previous) {
    if (!editorActive && frontmost && frontmost->isThisApplication()) {
        qCInfo(lcTranslate).noquote()
            << "[Translate] rememberAiPasteTarget: frontmost es Zorvik sin editor key — se "
               "conserva el destino externo anterior";
        return previous;
    }
    return frontmost;
}

} // namespace zorvik
