#pragma once

#include "platform/PrimarySelection.h"

namespace zorvik {

// PRIMARY through QClipboard's selection mode; needs the QGuiApplication.
class QtPrimarySelection : public PrimarySelection {
public:
    std::optional<QString> text() const override;
};

} // namespace zorvik
