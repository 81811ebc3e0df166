#include "platform/linux/FileDialogAnswer.h"

namespace zorvik {

FileDialogAnswer::FileDialogAnswer(QObject* dialog, Handler handler)
    : QObject(dialog), handler_(std::move(handler)) {
    connect(dialog, SIGNAL(accepted()), this, SLOT(onAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(onRejected()));
}

FileDialogAnswer::~FileDialogAnswer() {
    answer(false);
}

void FileDialogAnswer::answer(bool accepted) {
    if (Handler handler = std::exchange(handler_, nullptr))
        handler(accepted);
}

} // namespace zorvik
