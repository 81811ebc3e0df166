#pragma once

#include <QString>

namespace zorvik {

// Where the AI panel's text came from: the note editor or another application, "editor" or
// "external" on the channel.
enum class TranslateSource { Editor, External };

QString translateSourceWord(TranslateSource source);
// Any word but "editor", an absent one included, reads as External.
TranslateSource translateSourceFromWord(const QString& word);

} // namespace zorvik
