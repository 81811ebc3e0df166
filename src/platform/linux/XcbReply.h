#pragma once

#include <cstdlib>
#include <memory>

namespace zorvik {

// xcb hands out replies, errors and events that the receiver releases with free().
struct XcbReplyDeleter {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename T> using XcbReply = std::unique_ptr<T, XcbReplyDeleter>;

} // namespace zorvik
