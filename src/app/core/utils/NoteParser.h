#pragma once

#include "app/core/utils/ParsedNote.h"
#include "ground/async/Clock.h"

#include <QString>

namespace zorvik {

// Splits a note's Markdown text into title (first "# " heading), tags (first ">[a, b]") and
// content. Lines end at \n, \r, U+2028 and U+2029, so CRLF text parses like LF text.
class NoteParser {
public:
    explicit NoteParser(Clock& clock = Clock::system());

    ParsedNote parse(const QString& text) const;

    // "Title 14/03/2025 at 9:05 AM", from the clock.
    QString generateDefaultTitle() const;

private:
    Clock& clock_;
};

} // namespace zorvik
