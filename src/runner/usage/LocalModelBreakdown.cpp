#include "runner/usage/LocalModelBreakdown.h"

#include "runner/usage/ModelUsageTally.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zorvik {
namespace {

namespace fs = std::filesystem;

qint64 mtimeMSecs(const struct stat& info) {
    return qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

// The whole file followed by the tally's padding, or nothing when it is not a regular file any
// more or cannot be read. The file is opened without following a link and without waiting on a
// FIFO that took its place after the walk saw it.
bool readRegularFile(const fs::path& path, std::string& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    size_t length = 0;
    if (ok) {
        // The tool may be appending: what was there when the file was opened is enough, and a
        // line cut short fails to parse.
        buffer.resize(size_t(info.st_size) + ModelUsageTally::kPadding);
        while (length < size_t(info.st_size)) {
            const ssize_t got = ::read(fd, buffer.data() + length, size_t(info.st_size) - length);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            length += size_t(got);
        }
        ok = length == size_t(info.st_size);
    }
    ::close(fd);
    buffer.resize(length + ModelUsageTally::kPadding);
    return ok;
}

void tallyLines(ModelUsageTally& tally, const char* data, size_t length, size_t capacity) {
    size_t start = 0;
    while (start <= length) {
        const void* found = std::memchr(data + start, '\n', length - start);
        const size_t end = found ? size_t(static_cast<const char*>(found) - data) : length;
        tally.addLine({data + start, end - start}, capacity - start);
        start = end + 1;
    }
}

} // namespace

QList<ModelUsage> LocalModelBreakdown::localModelBreakdown(const QString& projectsFolder,
                                                           const QDateTime& since) {
    std::error_code error;
    // The folder itself may be a link (kept elsewhere by the user); nothing below it is followed.
    const fs::path root = fs::canonical(fs::path(projectsFolder.toStdString()), error);
    if (error)
        return {};
    const qint64 sinceMSecs = since.toMSecsSinceEpoch();
    ModelUsageTally tally(sinceMSecs);
    std::string buffer;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension() != ".jsonl")
            continue;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            mtimeMSecs(info) < sinceMSecs)
            continue;
        if (!readRegularFile(path, buffer))
            continue;
        const size_t length = buffer.size() - ModelUsageTally::kPadding;
        tallyLines(tally, buffer.data(), length, buffer.size());
    }
    return tally.largestFirst();
}

QHash<QString, ModelUsage> LocalModelBreakdown::aggregateModelUsage(const QByteArrayList& lines,
                                                                    const QDateTime& since) {
    ModelUsageTally tally(since.toMSecsSinceEpoch());
    std::string padded;
    for (const QByteArray& line : lines) {
        padded.assign(line.constData(), size_t(line.size()));
        padded.resize(size_t(line.size()) + ModelUsageTally::kPadding);
        tally.addLine({padded.data(), size_t(line.size())}, padded.size());
    }
    return tally.byModel();
}

} // namespace zorvik
