#pragma once

#include "platform/FileManager.h"

namespace zorvik {

// The freedesktop file-manager interface on the session bus (org.freedesktop.FileManager1).
class DBusFileManager : public FileManager {
public:
    bool revealFile(const QString& path) override;
};

} // namespace zorvik
