/*
 * Decides the panel's action for a key press by finding the key's row in a fixed table. The press
 * is then checked against that row's conditions on auto-repeat, tone-field focus and a shown
 * result.
 */
#include "app/features/translate_shortcut/presentation/TranslatePanelKeyModel.h"

#include <Qt>

namespace zorvik {
namespace {

using A = TranslatePanelKeyModel::Action;

struct Row {
    int key;
    bool whenHeld;   // acts on auto-repeat too
    bool whenTyping; // acts while the custom tone field has the focus
    bool needsResult;
    A action;
};

const Row kRows[] = {
    {Qt::Key_Down, true, false, false, A::scrollDown},
    {Qt::Key_Up, true, false, false, A::scrollUp},
    {Qt::Key_Escape, false, true, false, A::dismiss},
    {Qt::Key_C, false, false, true, A::copy},
    {Qt::Key_Return, false, false, true, A::paste},
    {Qt::Key_Enter, false, false, true, A::paste},
};

} // namespace

std::optional<TranslatePanelKeyModel::Action>
TranslatePanelKeyModel::actionFor(const Press& press) {
    for (const Row& row : kRows) {
        if (row.key != press.key)
            continue;
        // The first row for the key decides: if any condition fails, the key is refused instead of
        // trying later rows. For example, Return with no result shown gives no action and passes
        // on.
        if ((press.isRepeat && !row.whenHeld) || (press.toneFieldFocused && !row.whenTyping) ||
            (row.needsResult && !press.showingResult))
            return std::nullopt;
        return row.action;
    }
    return std::nullopt;
}

} // namespace zorvik
