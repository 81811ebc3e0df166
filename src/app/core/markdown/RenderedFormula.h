#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

namespace zorvik {

// A formula drawn by MathJax: its SVG and the size it is shown at, from the SVG's viewBox.
struct RenderedFormula {
    QString url;    // "image://zorvikmath/<id>"
    QSizeF size;    // pixels at the overview's text size
    QByteArray svg; // colours resolved
};

} // namespace zorvik
