#pragma once

namespace zorvik {

// What became of one batch: sent, to be sent again later, or refused for good.
enum class TelemetrySendResult { sent, retry, drop };

} // namespace zorvik
