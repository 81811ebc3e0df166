#pragma once

#include <QString>

namespace zorvik {

// A piece of a field's text, drawn highlighted or not. Plain text: never read as markup.
struct TextRun {
    QString text;
    bool highlighted = false;

    bool operator==(const TextRun&) const = default;
};

} // namespace zorvik
