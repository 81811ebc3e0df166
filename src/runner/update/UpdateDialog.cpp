#include "runner/update/UpdateDialog.h"

#include <QMessageBox>

namespace zorvik {

UpdateDialog::~UpdateDialog() {
    delete box_.data();
}

void UpdateDialog::showAvailable(const QString& version, const QString& current,
                                 const QString& notes, std::function<void()> closed) {
    present(QStringLiteral("Zorvik %1 is available — you have %2.").arg(version, current), notes,
            std::move(closed));
}

void UpdateDialog::showMessage(const QString& text) {
    present(text, {}, {});
}

void UpdateDialog::present(const QString& text, const QString& details,
                           std::function<void()> closed) {
    delete box_.data();
    box_ = new QMessageBox(QMessageBox::Information, QStringLiteral("Software Update"), text,
                           QMessageBox::Ok);
    box_->setTextFormat(Qt::PlainText);
    box_->setInformativeText(details);
    box_->setAttribute(Qt::WA_DeleteOnClose);
    box_->setWindowFlag(Qt::WindowStaysOnTopHint);
    if (closed)
        QObject::connect(box_, &QMessageBox::finished, box_, [closed] { closed(); });
    box_->open();
}

} // namespace zorvik
