/*
 * Declares the settings log category for the files that log through it.
 */
#pragma once

#include <QLoggingCategory>

namespace zorvik {

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

} // namespace zorvik
