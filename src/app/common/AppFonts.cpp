#include "app/common/AppFonts.h"

#include "ground/logging/LogCategories.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QResource>

namespace zorvik {

bool AppFonts::load() {
    static const bool loaded = [] {
        QStringList families;
        // Every file there is a font: a name filter would compile the process's first regular
        // expression, and with it load pcre2's JIT, for nothing else at idle.
        for (const QFileInfo& file : QDir(QStringLiteral(":/fonts")).entryInfoList(QDir::Files)) {
            // The resource's own bytes, not a copy: they stay where the library maps them.
            const int id = QFontDatabase::addApplicationFontFromData(
                QResource(file.filePath()).uncompressedData());
            if (id < 0)
                qCWarning(lcFonts).noquote() << "[Fonts] cannot load" << file.fileName();
            else
                families << QFontDatabase::applicationFontFamilies(id);
        }
        families.removeDuplicates();
        // The files name the family with a space; the screens ask for it without.
        if (!families.isEmpty() && !families.contains(kDisplayFamily))
            QFont::insertSubstitution(kDisplayFamily, families.first());
        return !families.isEmpty();
    }();
    return loaded;
}

} // namespace zorvik
