#pragma once

#include "platform/FileManager.h"

#include <QStringList>

namespace zorvik {

class RecordingFileManager : public FileManager {
public:
    bool revealFile(const QString& path) override {
        revealed.append(path);
        return true;
    }

    QStringList revealed;
};

} // namespace zorvik
