#pragma once

#include <QList>

#include <array>

namespace zorvik {

// One DDC/CI message: a length byte, the opcode, its arguments and the checksum.
using DdcPacket = std::array<quint8, 6>;

// The external displays that take DDC/CI commands (VESA Display Data Channel Command
// Interface) over their I2C bus. Both calls can take long (bus probing, the display's own
// delays): they run on one worker thread, never on the GUI thread.
class DdcDisplays {
public:
    virtual ~DdcDisplays() = default;

    // The displays found now, by I2C bus number; built-in panels are left out.
    virtual QList<int> detect() = 0;
    // Sends the message to the display's chip 0x37 at data address 0x51; false when it failed.
    virtual bool write(int display, const DdcPacket& packet) = 0;
};

} // namespace zorvik
