#pragma once

#include <QRandomGenerator>
#include <QString>

namespace zorvik {

// A random UUID, version 4, in its 36-character lower-case text form.
class UuidV4 {
public:
    static QString generate(QRandomGenerator& random = *QRandomGenerator::system());
};

} // namespace zorvik
