#pragma once

#include "app/db/DatabaseException.h"

namespace zorvik {

// The file's schema version is above the one this build knows: it was written by a newer
// version and is never written here.
class NewerDatabaseException : public DatabaseException {
public:
    NewerDatabaseException(const QString& filePath, int version)
        : DatabaseException(QStringLiteral("The database %1 was written by a newer version of "
                                           "Zorvik (schema version %2); it is left untouched")
                                .arg(filePath)
                                .arg(version)),
          version_(version) {}

    int version() const { return version_; }

    void raise() const override { throw *this; }
    NewerDatabaseException* clone() const override { return new NewerDatabaseException(*this); }

private:
    int version_;
};

} // namespace zorvik
