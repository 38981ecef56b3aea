/*
 * Keeps each account's secret in one profile file that every call loads afresh, so Get and Set
 * share nothing but the path. An entry sits under the kind and a key made from the account's names
 * joined by a zero character, as UTF-8 in hex; the value is the secret's UTF-8 in base64. For
 * example, the account {"a", "b"} becomes the key "610062". Set saves the file only when the
 * stored value would change.
 */
#include "platform/SecretStore.h"

#include <QStringList>

#include "platform/DataFolders.h"
#include "platform/PrivateProfile.h"

namespace kv {

namespace {

// Names and values are hex and base64 so that no text of theirs can change the file's lines.
QByteArray KeyOf(const QStringList& account) { return account.join(QChar(0)).toUtf8().toHex(); }

}  // namespace

QString SecretStore::DefaultPath() { return UserDataDir() + QStringLiteral("secrets.ini"); }

SecretStore::SecretStore(QString path) : path_(std::move(path)) {}

std::optional<QString> SecretStore::Get(const QString& kind, const QStringList& account) const {
    PrivateProfile profile;
    if (!profile.Load(path_)) return std::nullopt;
    const std::optional<QByteArray> value = profile.Value(kind.toUtf8(), KeyOf(account));
    // A key that is present with an empty value counts as no secret.
    if (!value || value->isEmpty()) return std::nullopt;
    return QString::fromUtf8(QByteArray::fromBase64(*value));
}

bool SecretStore::Set(const QString& kind, const QStringList& account, const QString& secret, QString* error) {
    PrivateProfile profile;
    if (!profile.Load(path_, error)) return false;
    const QByteArray key = KeyOf(account);
    if (secret.isEmpty()) {
        // Removing a secret that is not there leaves the file unwritten.
        if (!profile.Value(kind.toUtf8(), key)) return true;
        profile.RemoveKey(kind.toUtf8(), key);
    } else {
        const QByteArray value = secret.toUtf8().toBase64();
        // An unchanged secret returns true without rewriting the file.
        if (profile.Value(kind.toUtf8(), key) == value) return true;
        profile.SetString(kind.toUtf8(), key, value);
    }
    return profile.Save(path_, true, error);
}

}  // namespace kv
