#pragma once

#include <QLoggingCategory>

namespace zorvik {

// Selection capture and the translate panel; lines keep the "[Translate]" tag.
Q_DECLARE_LOGGING_CATEGORY(lcTranslate)

} // namespace zorvik
