// libsecret's GLib headers use the word "signals", which Qt defines as a macro: they go first.
#include <libsecret/secret.h>

#include "platform/linux/LibsecretSecretStore.h"

#include "ground/logging/LogCategories.h"

#include <memory>

namespace zorvik {
namespace {

const SecretSchema* schema() {
    static const SecretSchema ours = {"net.zorvik.app.Secret",
                                      SECRET_SCHEMA_NONE,
                                      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
    return &ours;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using Value = std::unique_ptr<SecretValue, ValueUnref>;

} // namespace

void LibsecretSecretStore::reportUnavailable(const char* operation, const char* reason) {
    if (reported_.exchange(true))
        return;
    qCWarning(lcAgentUsage).noquote()
        << QStringLiteral("[AgentUsage] Secret Service no disponible al %1 (%2): "
                          "el token queda solo en memoria")
               .arg(QLatin1String(operation), QString::fromUtf8(reason));
}

std::optional<QByteArray> LibsecretSecretStore::read(const QString& service) {
    GError* raw = nullptr;
    const QByteArray name = service.toUtf8();
    const Value value(secret_password_lookup_binary_sync(schema(), nullptr, &raw, "service",
                                                         name.constData(), nullptr));
    const Error error(raw);
    if (error) {
        reportUnavailable("leer", error->message);
        return std::nullopt;
    }
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    return QByteArray(bytes, qsizetype(length));
}

bool LibsecretSecretStore::write(const QString& service, const QString& label,
                                 const QByteArray& secret) {
    const Value value(secret_value_new(secret.constData(), gssize(secret.size()), "text/plain"));
    GError* raw = nullptr;
    const QByteArray name = service.toUtf8();
    const gboolean stored = secret_password_store_binary_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(), value.get(), nullptr, &raw,
        "service", name.constData(), nullptr);
    const Error error(raw);
    if (error)
        reportUnavailable("guardar", error->message);
    return stored && !error;
}

bool LibsecretSecretStore::remove(const QString& service) {
    GError* raw = nullptr;
    const QByteArray name = service.toUtf8();
    secret_password_clear_sync(schema(), nullptr, &raw, "service", name.constData(), nullptr);
    const Error error(raw);
    if (error)
        reportUnavailable("borrar", error->message);
    return !error;
}

} // namespace zorvik
