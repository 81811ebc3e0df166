/*
 * Maps note titles to file names and file names back to titles. The two directions are not
 * inverses: sanitizing lowercases and turns forbidden characters and white space alike into "_".
 */
#include "app/features/notes/data/transfer/NoteFileName.h"

#include <QRegularExpression>

namespace zorvik {

QString NoteFileName::sanitize(const QString& title) {
    static const QRegularExpression forbidden(QStringLiteral(R"([<>:"/\\|?*])"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    QString name = title;
    name.replace(forbidden, QStringLiteral("_"));
    name.replace(blanks, QStringLiteral("_"));
    return name.toLower();
}

QString NoteFileName::titleFromFilename(const QString& name) {
    QString title = name;
    if (title.endsWith(QLatin1String(".md")))
        title.chop(3);
    // The ".md" check is case-sensitive, so "Draft_2.MD" keeps its suffix and becomes "Draft
    // 2.MD".
    title.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    return title.trimmed();
}

} // namespace zorvik
