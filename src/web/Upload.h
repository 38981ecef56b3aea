#pragma once

#include <QString>

namespace kv {

struct AppContext;
class Internet;

// Offers the upload of what the last run wrote (the run's UploadFileSpec) by the pool's FTP
// settings: never, after a question, or always; only for the kinds of output the settings
// apply to (while the web site is built, its files). True when it was uploaded.
bool OfferFtpUpload(AppContext& ctx, Internet& net);

// Uploads the file or every file of the pattern into the remote folder over one FTP connection,
// under the status window with the caption. The connection settings are checked first. True on
// success; failures have been shown.
bool FtpUpload(AppContext& ctx, Internet& net, const QString& path, const QString& caption, const QString& remoteFolder);

}  // namespace kv
