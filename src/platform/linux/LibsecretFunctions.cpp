// The functions of libsecret the secret store calls, opened on first use (see LazyLibrary). The
// three that take their attributes as trailing arguments build the table and call the forms
// that take one, as libsecret's own do.

// libsecret's GLib headers use the word "signals", which Qt defines as a macro: they go first.
#include <libsecret/secret.h>

#include "ground/library/LazyLibrary.h"

#include <cstdarg>

namespace {

zorvik::LazyLibrary libsecret("libsecret-1.so.0");

} // namespace

ZORVIK_LAZY_FUNCTION(libsecret, GHashTable*, secret_attributes_buildv,
                     (const SecretSchema* schema, va_list va), (schema, va))
ZORVIK_LAZY_FUNCTION(libsecret, SecretValue*, secret_password_lookupv_binary_sync,
                     (const SecretSchema* schema, GHashTable* attributes, GCancellable* cancellable,
                      GError** error),
                     (schema, attributes, cancellable, error))
ZORVIK_LAZY_FUNCTION(libsecret, gboolean, secret_password_storev_binary_sync,
                     (const SecretSchema* schema, GHashTable* attributes, const gchar* collection,
                      const gchar* label, SecretValue* value, GCancellable* cancellable,
                      GError** error),
                     (schema, attributes, collection, label, value, cancellable, error))
ZORVIK_LAZY_FUNCTION(libsecret, gboolean, secret_password_clearv_sync,
                     (const SecretSchema* schema, GHashTable* attributes, GCancellable* cancellable,
                      GError** error),
                     (schema, attributes, cancellable, error))
ZORVIK_LAZY_FUNCTION(libsecret, const gchar*, secret_value_get,
                     (SecretValue * value, gsize* length), (value, length))
ZORVIK_LAZY_FUNCTION(libsecret, SecretValue*, secret_value_new,
                     (const gchar* secret, gssize length, const gchar* content_type),
                     (secret, length, content_type))
ZORVIK_LAZY_FUNCTION(libsecret, void, secret_value_unref, (gpointer value), (value))

extern "C" SecretValue* secret_password_lookup_binary_sync(const SecretSchema* schema,
                                                           GCancellable* cancellable,
                                                           GError** error, ...) {
    va_list va;
    va_start(va, error);
    GHashTable* attributes = secret_attributes_buildv(schema, va);
    va_end(va);
    if (!attributes)
        return nullptr;
    SecretValue* value =
        secret_password_lookupv_binary_sync(schema, attributes, cancellable, error);
    g_hash_table_unref(attributes);
    return value;
}

extern "C" gboolean secret_password_store_binary_sync(const SecretSchema* schema,
                                                      const char* collection, const char* label,
                                                      SecretValue* value, GCancellable* cancellable,
                                                      GError** error, ...) {
    va_list va;
    va_start(va, error);
    GHashTable* attributes = secret_attributes_buildv(schema, va);
    va_end(va);
    if (!attributes)
        return FALSE;
    const gboolean stored = secret_password_storev_binary_sync(schema, attributes, collection,
                                                               label, value, cancellable, error);
    g_hash_table_unref(attributes);
    return stored;
}

extern "C" gboolean secret_password_clear_sync(const SecretSchema* schema,
                                               GCancellable* cancellable, GError** error, ...) {
    va_list va;
    va_start(va, error);
    GHashTable* attributes = secret_attributes_buildv(schema, va);
    va_end(va);
    if (!attributes)
        return FALSE;
    const gboolean cleared = secret_password_clearv_sync(schema, attributes, cancellable, error);
    g_hash_table_unref(attributes);
    return cleared;
}
