#pragma once

#include <QLoggingCategory>

namespace zorvik {

// The host's clipboard lines; each keeps the "[Clipboard]" tag and never carries copied content.
Q_DECLARE_LOGGING_CATEGORY(lcClipboard)

} // namespace zorvik
