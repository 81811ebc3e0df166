/*
 * Defines the settings log category under the name zorvik.settings.
 */
#include "app/features/settings/presentation/SettingsLog.h"

namespace zorvik {

Q_LOGGING_CATEGORY(lcSettings, "zorvik.settings")

} // namespace zorvik
