#pragma once

#include <QString>

namespace zorvik {

// The desktop's file manager.
class FileManager {
public:
    virtual ~FileManager() = default;

    // Opens the folder of the file with the file selected; false when no file manager took it.
    virtual bool revealFile(const QString& path) = 0;
};

} // namespace zorvik
