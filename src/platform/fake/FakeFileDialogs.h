#pragma once

#include "platform/FileDialogs.h"

#include <QPromise>

#include <memory>

namespace zorvik {

// File choosers that answer as a test says: at once with the prepared answer, or, with
// answerAtOnce off, when the test calls answerSave or answerOpen.
class FakeFileDialogs : public FileDialogs {
public:
    QFuture<std::optional<QString>> chooseSavePath(QObject*, const SaveRequest& request) override {
        saveRequests.append(request);
        pendingSave_ = std::make_shared<QPromise<std::optional<QString>>>();
        pendingSave_->start();
        QFuture<std::optional<QString>> future = pendingSave_->future();
        if (answerAtOnce)
            answerSave(savePath);
        return future;
    }

    QFuture<QList<ChosenFile>> chooseFilesToOpen(QObject*, const OpenRequest& request) override {
        openRequests.append(request);
        pendingOpen_ = std::make_shared<QPromise<QList<ChosenFile>>>();
        pendingOpen_->start();
        QFuture<QList<ChosenFile>> future = pendingOpen_->future();
        if (answerAtOnce)
            answerOpen(openFiles);
        return future;
    }

    void answerSave(const std::optional<QString>& path) {
        if (auto promise = std::exchange(pendingSave_, nullptr)) {
            promise->addResult(path);
            promise->finish();
        }
    }

    void answerOpen(const QList<ChosenFile>& files) {
        if (auto promise = std::exchange(pendingOpen_, nullptr)) {
            promise->addResult(files);
            promise->finish();
        }
    }

    bool answerAtOnce = true;
    std::optional<QString> savePath; // none: the user cancels
    QList<ChosenFile> openFiles;     // empty: the user cancels
    QList<SaveRequest> saveRequests;
    QList<OpenRequest> openRequests;

private:
    std::shared_ptr<QPromise<std::optional<QString>>> pendingSave_;
    std::shared_ptr<QPromise<QList<ChosenFile>>> pendingOpen_;
};

} // namespace zorvik
