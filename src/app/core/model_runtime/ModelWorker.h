#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace zorvik {

// The one thread that loads models and decodes, so the GUI thread never waits for llama.cpp.
// Jobs run one after another in the order posted. Shared by the runtime, its models and their
// conversations; the thread ends when the last of them lets go, after the running job.
class ModelWorker {
public:
    static std::shared_ptr<ModelWorker> create();
    ~ModelWorker();
    ModelWorker(const ModelWorker&) = delete;
    ModelWorker& operator=(const ModelWorker&) = delete;

    void post(std::function<void()> job);

private:
    ModelWorker();

    QThread thread_;
    QObject* context_;
};

} // namespace zorvik
