#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvik {

// One block of a rendered note, as a delegate draws it. Inline text is rich text that we wrote:
// every character of the note in it is escaped, and only our own tags appear. Inline formulas
// are the tokens of formulaToken() in the text, resolved when the block is drawn.
struct MarkdownBlock {
    enum class Kind {
        paragraph,
        heading,
        code,
        quote,
        bulletItem,
        numberedItem,
        taskItem,
        radioItem,
        table,
        rule,
        displayMath,
        image,
    };

    Kind kind = Kind::paragraph;
    int level = 0;  // heading level 1 to 6; list depth from 0
    QString text;   // inline rich text; the code for code blocks; the TeX of display math
    QString marker; // the number of a numbered item ("3."), the language of a code block
    bool checked = false;
    QList<QStringList> rows; // table cells, inline rich text; the first row is the header
    QStringList formulas;    // the TeX of the inline formulas, by token number
    QString source;          // the Markdown the block came from, for copying
    QString imageUrl;        // a local file only

    bool operator==(const MarkdownBlock&) const = default;

    // Marks inline formula n inside text: characters the parser strips from every note.
    static QString formulaToken(int n) {
        return QChar(0xFFF9) + QString::number(n) + QChar(0xFFFB);
    }
};

} // namespace zorvik
