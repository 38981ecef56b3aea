#pragma once

#include <QString>
#include <optional>

namespace kv {

// The user's passwords for servers (FTP, the hosted entry service), kept out of pool files in
// one file of the per-user data folder that only its owner may read or write. Each secret is
// found by a kind and the names that identify the account (host and user, ...). Values are kept
// encoded, not encrypted: the file's protection is its owner-only mode.
class SecretStore {
public:
    // The store's file: secrets.ini in the per-user data folder.
    static QString DefaultPath();
    explicit SecretStore(QString path = DefaultPath());

    // The secret of an account, or nothing when none is kept (or the file cannot be read).
    std::optional<QString> Get(const QString& kind, const QStringList& account) const;
    // Keeps the secret (an empty one removes it); the file is written whole and owner-only.
    // False with the reason in *error when it could not be written.
    bool Set(const QString& kind, const QStringList& account, const QString& secret, QString* error = nullptr);

    const QString& Path() const { return path_; }

private:
    QString path_;
};

// Accounts of the program's secrets.
inline constexpr const char* kFtpSecret = "FTP";
inline constexpr const char* kServiceSecret = "Service";

}  // namespace kv
