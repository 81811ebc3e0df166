#pragma once

namespace zorvik {

// The two text fields of the main window.
enum class TextFieldTarget {
    createNote, // the note editor's field
    searchNote, // the search page's field
};

} // namespace zorvik
