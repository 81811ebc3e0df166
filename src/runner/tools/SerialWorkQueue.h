#pragma once

#include <functional>
#include <memory>

namespace zorvik {

// Work that runs off the GUI thread, one item at a time in the order of their due times.
class SerialWorkQueue {
public:
    class Ticket {
    public:
        virtual ~Ticket() = default;
        // True when the work had not started and now never will; false once it has started.
        virtual bool cancel() = 0;
    };

    virtual ~SerialWorkQueue() = default;

    virtual std::shared_ptr<Ticket> schedule(double delaySeconds, std::function<void()> work) = 0;
};

} // namespace zorvik
