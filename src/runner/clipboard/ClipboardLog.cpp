#include "runner/clipboard/ClipboardLog.h"

namespace zorvik {

Q_LOGGING_CATEGORY(lcClipboard, "zorvik.clipboard")

} // namespace zorvik
