#pragma once

#include <QString>

namespace zorvik {

// What the AI panel does with a text: "translate", "spelling" or "improve" on the channel.
enum class TranslateMode { Translate, Spelling, Improve };

QString translateModeWord(TranslateMode mode);
// Any word the set does not have, an empty one included, reads as Translate.
TranslateMode translateModeFromWord(const QString& word);

} // namespace zorvik
