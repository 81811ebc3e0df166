#pragma once

#include "app/common/ToastService.h"

#include <QList>
#include <QString>

#include <utility>

namespace zorvik::test {

// Records every toast asked for, as (kind, message), instead of showing it.
class RecordingToastService : public ToastService {
public:
    using Shown = QList<std::pair<QString, QString>>;

    void showSuccess(const QString& message) override { shown.append({"success", message}); }
    void showError(const QString& message) override { shown.append({"error", message}); }
    void showWarning(const QString& message) override { shown.append({"warning", message}); }
    void showInfo(const QString& message, bool) override { shown.append({"info", message}); }

    Shown shown;
};

} // namespace zorvik::test
