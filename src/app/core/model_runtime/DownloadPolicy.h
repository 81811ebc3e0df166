#pragma once

#include <chrono>

namespace zorvik {

// How model downloads may reach the network.
struct DownloadPolicy {
    // A transfer that moves no bytes for this long is aborted.
    std::chrono::milliseconds stallTimeout{std::chrono::seconds(60)};
    // Plain http to 127.0.0.1 or localhost, for tests against a local server; https otherwise.
    bool allowLoopbackHttp = false;
};

} // namespace zorvik
