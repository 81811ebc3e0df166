#pragma once

namespace zorvik {

class TextFieldState;

// The note editor's text field, for the features that read or replace its text.
class NoteEditorField {
public:
    virtual ~NoteEditorField() = default;
    virtual TextFieldState& editorField() = 0;
};

} // namespace zorvik
