#include "runner/launch/FontconfigPreload.h"

#include <fontconfig/fontconfig.h>

#include <malloc.h>

namespace zorvik {

FontconfigPreload::FontconfigPreload()
    : thread_([] {
          FcInit();
          // The thread's own malloc arena would keep the load's freed scratch at idle.
          malloc_trim(0);
      }) {}

} // namespace zorvik
