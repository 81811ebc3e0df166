/*
 * Maps each translate mode to a fixed row of display texts and an accent colour. The current row's
 * fields are exposed as properties that all notify through one changed signal.
 */
#include "app/features/translate_shortcut/presentation/TranslateModeLook.h"

namespace zorvik {
namespace {

const TranslateModeLook::Row kRows[] = {
    {TranslateMode::Translate, "⇄", "Translate", 0xFF60A5FA, "Translation", "Translating…",
     "Nothing to translate"},
    {TranslateMode::Spelling, "✓", "Spelling", 0xFFD16BFF, "Corrected", "Correcting…",
     "Nothing to correct"},
    {TranslateMode::Improve, "✦", "Improve", 0xFFF59E0B, "Improved", "Improving…",
     "Nothing to improve"},
};

} // namespace

const TranslateModeLook::Row& TranslateModeLook::rowFor(TranslateMode mode) {
    for (const Row& row : kRows) {
        if (row.mode == mode)
            return row;
    }
    // A mode that is not in the table falls back to the Translate row.
    return kRows[0];
}

void TranslateModeLook::setMode(TranslateMode mode) {
    const Row* row = &rowFor(mode);
    // rowFor always returns an element of kRows, so comparing addresses tells whether the row
    // moved.
    if (row != row_) {
        row_ = row;
        emit changed();
    }
}

} // namespace zorvik
