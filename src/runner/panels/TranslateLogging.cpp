#include "runner/panels/TranslateLogging.h"

namespace zorvik {

Q_LOGGING_CATEGORY(lcTranslate, "zorvik.translate")

} // namespace zorvik
