#include "app/core/model_runtime/ModelInstallStore.h"

#include "ground/logging/LogCategories.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <stdexcept>

namespace zorvik {

ModelInstallStore::ModelInstallStore(QString recordPath) : path_(std::move(recordPath)) {}

std::optional<ModelInstallRecord> ModelInstallStore::load() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(file.readAll(), &error).object();
    ModelInstallRecord record{json.value("fileName").toString(), json.value("path").toString(),
                              json.value("downloaded").toBool(), json.value("size").toInteger(-1)};
    if (error.error != QJsonParseError::NoError || record.fileName.isEmpty() ||
        record.path.isEmpty() || record.size < 0) {
        qCWarning(lcModel).noquote() << "[Model] ignoring unreadable install record" << path_;
        return std::nullopt;
    }
    return record;
}

void ModelInstallStore::save(const ModelInstallRecord& record) const {
    const QJsonObject json{{"fileName", record.fileName},
                           {"path", record.path},
                           {"downloaded", record.downloaded},
                           {"size", record.size}};
    QSaveFile file(path_);
    const QByteArray bytes = QJsonDocument(json).toJson();
    // commit() would put the record in place even when its own flush fails: flush first.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit())
        throw std::runtime_error("Could not write the model install record " + path_.toStdString() +
                                 ": " + file.errorString().toStdString());
}

void ModelInstallStore::clear() const {
    if (QFile::exists(path_) && !QFile::remove(path_))
        throw std::runtime_error("Could not remove the model install record " +
                                 path_.toStdString());
}

} // namespace zorvik
