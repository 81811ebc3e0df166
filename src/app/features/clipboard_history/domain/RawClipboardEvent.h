#pragma once

#include "channel/ClipboardCaptureEvent.h"

namespace zorvik {

// One capture as it arrives from the host: the channel's payload type itself.
using RawClipboardEvent = ClipboardCaptureEvent;

} // namespace zorvik
