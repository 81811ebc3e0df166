#pragma once

#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace zorvik {

// How much of a text fills a box: a field showing a long text's opening lays out only that
// until it is scrolled.
class TextFill : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The leading part of `text` that, wrapped at `width` in `font`, fills `height`, and never
    // less: it fills each line with as many characters as could ever share it (breaking at any
    // character, spaces hanging at a line's end, and a tenth more for what shaping may tighten).
    // A surrogate pair is never cut.
    Q_INVOKABLE QString leadingPart(const QString& text, const QFont& font, qreal width,
                                    qreal height) const;
};

} // namespace zorvik
