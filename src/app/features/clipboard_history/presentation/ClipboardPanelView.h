#pragma once

namespace zorvik {

// What the keyboard model asks of the panel's screen.
class ClipboardPanelView {
public:
    virtual ~ClipboardPanelView() = default;

    virtual void focusList() = 0;
    virtual void focusSearchField() = 0;
    virtual void clearSearchField() = 0;
    // Keeps the selection visible at the bottom (atEnd) or the top edge.
    virtual void scrollToSelection(bool atEnd) = 0;
    virtual void reportCardFrames() = 0;
    virtual int firstFullyVisibleIndex() const = 0;
};

} // namespace zorvik
