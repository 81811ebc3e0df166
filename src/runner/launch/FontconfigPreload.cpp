#include "runner/launch/FontconfigPreload.h"

#include <fontconfig/fontconfig.h>

namespace zorvik {

FontconfigPreload::FontconfigPreload() : thread_([] { FcInit(); }) {}

} // namespace zorvik
