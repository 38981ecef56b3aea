/*
 * Uploads a run's output over FTP when the pool's FTP settings call for it. OfferFtpUpload first
 * picks the applies-to flag for the kind of output, gives up when Action is neither 1 nor 2 or the
 * flag is missing or "N", and with Action 1 asks the user before going on. It then picks the
 * remote folder and calls FtpUpload. FtpUpload checks the host, user and password and that the
 * local path matches a file, then sends one FtpUploadMany request through Internet and counts only
 * kReplyOk as success.
 */
#include "web/Upload.h"

#include "core/AppContext.h"
#include "core/LineEnds.h"
#include "web/Internet.h"

namespace kv {

namespace {

// The pool's applies-to flag for what was written; nothing for output no flag covers.
const FixedText<1>* AppliesFlag(const AppContext& ctx) {
    const FtpSettingsFields& ftp = ctx.pool.Setup.FtpSettings;
    // A site build (SiteRun -1) takes this flag whatever OutputChoice holds.
    if (ctx.report.SiteRun == -1) return &ftp.ApplyWebSite;
    switch (ctx.report.OutputChoice) {
        case 1:
        case 4:
            return &ftp.ApplyWebReports;
        case 2:
            return &ftp.ApplyExport;
        case 7:
            return &ftp.ApplyPdf;
        case 99:
        case 100:
            return &ftp.ApplyDeployViaWeb;
        default:
            return nullptr;
    }
}

}  // namespace

bool OfferFtpUpload(AppContext& ctx, Internet& net) {
    const FtpSettingsFields& ftp = ctx.pool.Setup.FtpSettings;
    if (ftp.Action != 1 && ftp.Action != 2) return false;
    const FixedText<1>* flag = AppliesFlag(ctx);
    // Any flag other than "N", blank included, lets the upload go ahead.
    if (!flag || flag->Trimmed() == "N") return false;
    const int choice = ctx.report.OutputChoice;
    const bool site = ctx.report.SiteRun == -1;
    const QString title = ctx.report.ReportTitle.trimmed();
    // Action 2 uploads without asking, and so does Action 1 for choice 100 outside a site build.
    if (ftp.Action == 1 && (site || choice != 100)) {
        // The pointer is the normal one while the question shows, then turns back to the hourglass
        // for the upload.
        ctx.iface.SetMousePointer(PointerDefault);
        const QString question =
            site ? "The web site has been created.  Would you like to FTP upload the " + title + " web site?"
            : choice == 99
                ? "The entry page has been created.  Would you like to FTP upload the " + title + " entry page?"
                : "The report has been created.  Would you like to FTP upload the " + title + " report?";
        const int answer = ctx.iface.Ask(question, BoxButtons::YesNo, BoxIcon::Question, QStringLiteral("FTP Upload"));
        ctx.iface.SetMousePointer(PointerHourglass);
        if (answer != MsgYes) return false;
    }
    // Choice 100 output (not a site) goes to the script directory; everything else goes to
    // RemoteDirectory.
    const QString folder =
        (!site && choice == 100 ? ftp.RemoteScriptDirectory : ftp.RemoteDirectory).Trimmed();
    if (FtpUpload(ctx, net, ctx.report.UploadFileSpec, "Uploading " + title, folder)) return true;
    ctx.iface.ShowMessage(QStringLiteral("Your FTP file upload did not complete successfully."));
    return false;
}

bool FtpUpload(AppContext& ctx, Internet& net, const QString& path, const QString& caption, const QString& remoteFolder) {
    const FtpSettingsFields& ftp = ctx.pool.Setup.FtpSettings;
    const struct {
        QString value;
        const char* name;
    } required[] = {{ftp.Host.Trimmed(), "Host Name"}, {ftp.User.Trimmed(), "User Name"},
                    {ftp.Password.Trimmed(), "Password"}};
    // Checks host, then user, then password, and stops at the first blank one, naming it.
    for (const auto& r : required) {
        if (!r.value.isEmpty()) continue;
        ctx.iface.ShowMessage("FTP " + QString::fromLatin1(r.name) + " has not been configured." + CRLF + CRLF +
                              "Please to to the FTP Manager and enter your FTP connection information.");
        return false;
    }
    if (FilesMatchingPattern(path).isEmpty()) {
        ctx.iface.ShowMessage("Local file or folder does not exist." + CRLF + CRLF + path.trimmed());
        return false;
    }
    InternetRequestParams request;
    request.kind = RequestKind::FtpUploadMany;
    request.caption = caption;
    request.page = remoteFolder.trimmed();
    request.transferMode = ftp.UploadMode.Trimmed();
    request.localPath = path;
    request.chunkSize = ftp.ChunkSize;
    request.poolId = 0;
    request.userName = ftp.User.Trimmed();
    request.password = ftp.Password.Trimmed();
    request.host = ftp.Host.Trimmed();
    // With missingTagAllowed false, a reply without a tag gives 9999 and counts as a failure.
    return net.CheckReplyCode(net.InternetRequest(request), false) == kReplyOk;
}

}  // namespace kv
