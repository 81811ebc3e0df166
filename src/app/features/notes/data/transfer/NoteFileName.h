#pragma once

#include <QString>

namespace zorvik {

// File names of exported notes, and titles of imported ones.
class NoteFileName {
public:
    // <>:"/\|?* become "_", each run of white space one "_", then lower case.
    static QString sanitize(const QString& title);
    // "my_todo-list.md" → "my todo list".
    static QString titleFromFilename(const QString& name);
};

} // namespace zorvik
