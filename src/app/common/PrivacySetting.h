#pragma once

namespace zorvik {

// The settings drawer's "Privacy" switch. The usage-telemetry feature owns it; the drawer only
// shows it, and reads it again each time it opens.
class PrivacySetting {
public:
    virtual ~PrivacySetting() = default;
    virtual void load() = 0;
};

} // namespace zorvik
