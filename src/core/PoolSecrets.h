#pragma once

#include <QString>
#include <QStringList>

namespace kv {

struct AppContext;
class SecretStore;
struct SetupRecord;

// The accounts the pool's passwords belong to: the FTP host and user; the hosted service's
// Send-To address, template and pool ID.
QStringList FtpAccount(const SetupRecord& setup);
QStringList ServiceAccount(const SetupRecord& setup);

// Right after a pool is opened: a password the file still holds moves into the user's secret
// store and the pool is marked changed, so that the next save leaves it out of the file; a
// password the file does not hold is taken from the store. Either way it stays in memory only.
void TakePoolSecrets(AppContext& ctx, SecretStore& store);

// Keeps the pool's FTP password in the store for its host and user (the FTP Manager's Ok).
// False after a message when the store could not be written.
bool KeepFtpPassword(AppContext& ctx, SecretStore& store);

}  // namespace kv
