#pragma once

#include "runner/usage/UsageProvider.h"

#include <QList>

#include <memory>

namespace zorvik::test {

// A usage provider that records what it is asked and answers when the test says. The test keeps
// the shared record; the view under test owns the provider.
class RecordingUsageProvider : public UsageProvider {
public:
    struct Record {
        QList<bool> fetches; // interactive or not, in call order
        QList<Completion> completions;
        int invalidations = 0;

        // Answers the oldest fetch not answered yet.
        void complete(const UsageFetchResult& result) { completions.takeFirst()(result); }
    };

    explicit RecordingUsageProvider(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    QString providerID() const override { return QStringLiteral("claude-code"); }
    QString displayName() const override { return QStringLiteral("Claude Code"); }
    void fetchUsage(bool interactive, Completion completion) override {
        record_->fetches.append(interactive);
        record_->completions.append(std::move(completion));
    }
    void invalidateCredentials() override { ++record_->invalidations; }

private:
    std::shared_ptr<Record> record_;
};

} // namespace zorvik::test
