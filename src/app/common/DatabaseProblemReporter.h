#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

namespace zorvik {

class AppDatabase;
class MenuChannelRouter;
class ToastService;

// Shows where the user looks that the database cannot be used: a toast in this engine's window,
// and a call to the host, which notifies the desktop and has the other windows show it too. The
// host's "databaseUnavailable" calls from the other engines show here as the same toast. While
// the file stays unusable, the toast comes again each time the window is shown, since a window
// that was hidden when the problem began showed it to no one.
class DatabaseProblemReporter : public QObject {
    Q_OBJECT
public:
    // Lives as long as the database (its child).
    DatabaseProblemReporter(AppDatabase& database, ToastService& toasts, MenuChannelRouter& router,
                            QWindow* window = nullptr);
    ~DatabaseProblemReporter() override;

private:
    void report(const QString& message);

    AppDatabase& database_;
    ToastService& toasts_;
    QPointer<MenuChannelRouter> router_;
};

} // namespace zorvik
