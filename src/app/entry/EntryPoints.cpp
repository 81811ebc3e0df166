#include "app/entry/EntryPoints.h"

#include "app/entry/ClipboardMainEntryPoint.h"
#include "app/entry/MainEntryPoint.h"
#include "app/entry/TranslateMainEntryPoint.h"

#include <QHash>

namespace zorvik {
namespace {

const QHash<QString, EntryPoints::EntryPoint>& table() {
    static const QHash<QString, EntryPoints::EntryPoint> entries{
        {QStringLiteral("main"), &MainEntryPoint::run},
        {QStringLiteral("translateMain"), &TranslateMainEntryPoint::run},
        {QStringLiteral("clipboardMain"), &ClipboardMainEntryPoint::run},
    };
    return entries;
}

} // namespace

QStringList EntryPoints::names() {
    return {QStringLiteral("main"), QStringLiteral("translateMain"),
            QStringLiteral("clipboardMain")};
}

EntryPoints::EntryPoint EntryPoints::find(const QString& name) {
    return table().value(name);
}

} // namespace zorvik
