#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zorvik {

class AppEngine;

// The App's entry points, looked up by name by the host: "main", "translateMain",
// "clipboardMain". Each prepares its engine's services and runs the window's root view.
class EntryPoints {
public:
    using EntryPoint = std::function<void(AppEngine&)>;

    static QStringList names();
    // Null when no entry point has that name.
    static EntryPoint find(const QString& name);
};

} // namespace zorvik
