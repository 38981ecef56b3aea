/*
 * Moves the pool's two passwords between the setup record and the user's secret store. Each
 * password is keyed by a kind constant and an account list built from setup fields, so a different
 * host, user, Send-To address, template or pool ID names a different entry. Take handles one
 * password: it moves it out of the field into the store, or fills the field from the store.
 * KeepFtpPassword writes the current FTP password under the current FTP account.
 */
#include "core/PoolSecrets.h"

#include "core/AppContext.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "platform/SecretStore.h"

namespace kv {

namespace {

template <typename Field>
void Take(AppContext& ctx, SecretStore& store, const char* kind, const QStringList& account, Field& field,
          const QString& what) {
    // Trimmed, so a field holding only blanks counts as empty and is filled from the store
    // instead.
    const QString held = field.Trimmed();
    if (held.isEmpty()) {
        // With no stored entry for this account the field is left as it was.
        if (const std::optional<QString> kept = store.Get(kind, account)) field.Set(*kept);
        return;
    }
    QString error;
    // The pool is marked changed only when the store accepted the password. On failure the field
    // keeps its value, and the message names the store's path.
    if (store.Set(kind, account, held, &error)) {
        ctx.pool.PoolChanged = true;
        return;
    }
    ctx.iface.ShowError("The " + what + " of this pool could not be moved out of the pool file into " + store.Path() +
                        "." + FileErrorTailAt(store.Path(), QFileDevice::PermissionsError, error));
}

}  // namespace

// The host comes first and the user second. Swapping the order gives a different account.
QStringList FtpAccount(const SetupRecord& setup) {
    return {setup.FtpSettings.Host.Trimmed(), setup.FtpSettings.User.Trimmed()};
}

QStringList ServiceAccount(const SetupRecord& setup) {
    return {setup.SendToEmail.Trimmed(), QString::number(setup.TemplateID), QString::number(setup.PoolID)};
}

void TakePoolSecrets(AppContext& ctx, SecretStore& store) {
    SetupRecord& s = ctx.pool.Setup;
    Take(ctx, store, kFtpSecret, FtpAccount(s), s.FtpSettings.Password, "FTP password");
    Take(ctx, store, kServiceSecret, ServiceAccount(s), s.ServicePassword, "entry service password");
}

bool KeepFtpPassword(AppContext& ctx, SecretStore& store) {
    QString error;
    if (store.Set(kFtpSecret, FtpAccount(ctx.pool.Setup), ctx.pool.Setup.FtpSettings.Password.Trimmed(), &error))
        return true;
    ctx.iface.ShowError("The FTP password could not be kept in " + store.Path() + "." +
                        FileErrorTailAt(store.Path(), QFileDevice::PermissionsError, error));
    return false;
}

}  // namespace kv
