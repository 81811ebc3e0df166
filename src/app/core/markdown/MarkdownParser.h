#pragma once

#include "app/core/markdown/MarkdownBlock.h"

#include <QList>
#include <QString>

namespace zorvik {

// Markdown to the blocks of the note overview, with md4c: tables, task lists, strike-through
// and LaTeX math; raw HTML is shown as text. On top of md4c: "==highlight==", "[[source]]" tags
// and "( )" / "(x)" radio items. Images are drawn only from local files; links keep only http,
// https and mailto addresses.
class MarkdownParser {
public:
    static QList<MarkdownBlock> parse(const QString& markdown);
    // Whether a link of a note may be opened.
    static bool isSafeLink(const QString& url);
};

} // namespace zorvik
