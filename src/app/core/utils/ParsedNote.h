#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvik {

// What NoteParser reads out of a note's text.
struct ParsedNote {
    QString title; // never empty
    QString content;
    std::optional<QStringList> tags; // null when the text has no tag line

    bool operator==(const ParsedNote&) const = default;
};

} // namespace zorvik
