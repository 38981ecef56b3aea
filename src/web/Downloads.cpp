/*
 * Fetches one file from the download server set in Preferences into a per-user temporary file and
 * reads it back. DownloadFile checks the server address and, for a template, the tournament year
 * and download name, then asks Internet for the page. The reply is written to tempftp.dat before
 * it is judged, and an empty reply or a web page is refused. OpenDownloadFile reads that file back
 * within a size limit. CheckForUpdates runs the two in turn and compares the first line of the
 * version file with kProgramVersion and kUpdateLetter. Each failure is shown through ctx.iface and
 * ends in false or nullopt.
 */
#include "web/Downloads.h"

#include <QUrl>

#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "platform/DataFolders.h"
#include "platform/SafeFile.h"
#include "web/Internet.h"

namespace kv {

namespace {

// The page the update check asks for; a template download asks for TemplateDownloadPath's result
// instead.
constexpr const char* kVersionFilePage = "/download/version2002pro.dat";

// The ranges are tested by hand because QChar::isLetterOrNumber would also accept letters and
// digits outside ASCII.
bool IsAsciiAlnum(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// True only for a non-empty name made entirely of ASCII letters, digits, "_" and "-". For example
// "east-2" passes, while "east 2" fails at the space and "a/b" fails at the "/", so the name
// always stays one path segment.
bool IsValidDownloadName(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!IsAsciiAlnum(c) && c != '_' && c != '-') return false;
    return true;
}

// Writes bytes to path through a temporary file; the tail of a failure in *error.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteFileTelling(path, bytes, error);
}

// A page in place of the file: the site's error or notice page.
bool IsWebPage(const QByteArray& reply) {
    // Only these three prefixes are matched, and the case must be exact, so a reply that starts
    // "<Html>" or with white space is kept as the file.
    return reply.startsWith("<HTML>") || reply.startsWith("<html>") || reply.startsWith("<!");
}

// This text is shared by an empty update reply and by a version file whose first line lacks the
// markers.
const QString kUpdateFailure = QStringLiteral(
    "An error has occurred trying to download the update file.  Make sure your computer is connected to the internet "
    "and try again.");
const QString kTemplateFailure = QStringLiteral(
    "An error has occurred trying to download the template file.  Make sure your computer is connected to the "
    "internet and try again.");

// A failure after the transfer: the update check says so, the template download asks whether to
// open the templates page.
void ReportDownloadFailure(AppContext& ctx, DownloadKind kind, const QString& updateMessage,
                           const QString& templateQuestion) {
    Interface& iface = ctx.iface;
    // The pointer is reset before any box so the dialog does not appear under a busy pointer.
    iface.SetMousePointer(PointerDefault);
    if (kind == DownloadKind::Update) {
        iface.ShowMessage(updateMessage);
        return;
    }
    // Only Yes opens the templates page; No leaves the failure as reported.
    const int answer = iface.Ask(templateQuestion, BoxButtons::YesNo, BoxIcon::Question, "Download Template File");
    if (answer == MsgYes) iface.OpenProductPage("TEMPLATES");
}

// The file could not be written.
void ReportLocalFailure(AppContext& ctx, DownloadKind kind, const QString& tail) {
    // The update text is a general download failure with the write error appended. The template
    // text puts the same error after kTemplateFailure, then two line ends and the offer to
    // download by hand.
    ReportDownloadFailure(ctx, kind,
                          "An error has occurred trying to download the file.  Make sure your computer is connected "
                          "to the internet and try again." +
                              tail,
                          kTemplateFailure + tail + LF + LF + "Would you like to download the template file manually?");
}

// The site answered with nothing.
void ReportEmptyDownload(AppContext& ctx, DownloadKind kind) {
    // No error tail here, since nothing failed locally; the update check shows kUpdateFailure
    // unchanged.
    ReportDownloadFailure(ctx, kind, kUpdateFailure,
                          kTemplateFailure + LF + LF +
                              "If the problem persists you can download the template file manually.  Would you like "
                              "to download the template file manually?");
}

}  // namespace

// Counts characters, not digits in a number: "2024" passes, "24" and "2024 " fail on length, and
// "20x4" fails on the "x". DownloadFile trims the year first.
bool IsTournamentYear(const QString& year) {
    if (year.size() != 4) return false;
    for (QChar c : year)
        if (c < '0' || c > '9') return false;
    return true;
}

QString TournamentYearMessage() {
    return "You must enter a valid tournament year before you can download the template information." + LF + LF +
           "You can do this from the Tournament Options window.";
}

// The name is fixed, so each download replaces the body of the previous one.
QString DownloadFilePath() {
    return UserDataDir() + QStringLiteral("tempftp.dat");
}

// Returns "" when either check fails, and DownloadFile treats "" as a refusal. Validated names
// hold only characters that percent-encoding leaves as they are, so "south" and "2024" give
// "/south_2024.kvb".
QString TemplateDownloadPath(const QString& downloadName, const QString& year) {
    if (!IsValidDownloadName(downloadName) || !IsTournamentYear(year)) return {};
    return "/" + QString::fromLatin1(QUrl::toPercentEncoding(downloadName)) + "_" +
           QString::fromLatin1(QUrl::toPercentEncoding(year)) + ".kvb";
}

bool DownloadFile(AppContext& ctx, Internet& net, DownloadKind kind) {
    Interface& iface = ctx.iface;
    iface.SetStatusText(1, "Connecting to " + iface.ProgramName() + " download site, Please wait...");
    const QString path = DownloadFilePath();
    // The old file is removed first, so that after a failure an earlier download cannot be read as
    // this one.
    RemoveFile(path);

    // Trimmed first, so an address of only spaces counts as unset and stops before any request.
    const QString address = ctx.settings.DownloadServerAddress.trimmed();
    QString problem;
    if (address.isEmpty()) {
        iface.ShowMessage("The address of the " + iface.ProgramName() +
                          " download server has not been set, so nothing can be downloaded." + LF + LF +
                          "Enter the address under Preferences to use this command.");
        return false;
    }
    if (!ServerBaseAddress(address, &problem)) {
        iface.ShowMessage(problem + LF + LF +
                          "Nothing can be downloaded until the download server address is corrected.");
        return false;
    }

    QString page = kVersionFilePage;
    if (kind == DownloadKind::Template) {
        // The year is checked before the name. A bad year therefore gets the Tournament Options
        // message, and an empty page at the next check can only mean the name was refused.
        const QString year = ctx.pool.Setup.TournamentYear.Trimmed();
        const QString name = ctx.pool.Template.DownloadName.trimmed();
        if (!IsTournamentYear(year)) {
            iface.ShowMessage(TournamentYearMessage());
            return false;
        }
        page = TemplateDownloadPath(name, year);
        if (page.isEmpty()) {
            iface.ShowMessage("The download name of this pool's template (" + name +
                              ") is not one the download server can be asked for, so the template file cannot be "
                              "downloaded.");
            return false;
        }
    }

    InternetRequestParams request;
    request.kind = RequestKind::ServiceGet;
    request.caption = QStringLiteral("Downloading Information...");
    request.page = page;
    const QByteArray reply = net.InternetRequest(request);
    // A downloaded file carries no tag; a tag the server sent, a failure or a cancel ends here.
    if (net.CheckReplyCode(reply, true) != kReplyOk) return false;

    QString error;
    // The reply is written before the empty and web-page checks. In those cases tempftp.dat still
    // holds what the server sent, and the caller gets false.
    if (!WriteWhole(path, reply, &error)) {
        ReportLocalFailure(ctx, kind, error);
        return false;
    }
    if (reply.isEmpty()) {
        ReportEmptyDownload(ctx, kind);
        return false;
    }
    if (IsWebPage(reply)) {
        // The page is kept under the download's own name plus ".html", for example
        // ".../tempftp.dat.html", next to the copy already written.
        const QString pagePath = path + ".html";
        iface.SetMousePointer(PointerDefault);
        if (!WriteWhole(pagePath, reply, &error)) {
            ReportLocalFailure(ctx, kind, error);
            return false;
        }
        iface.ShowMessage(
            "The download site sent a web page instead of the requested file.  The page has been "
            "saved as:" +
            LF + LF + pagePath);
        return false;
    }
    return true;
}

std::optional<QByteArray> OpenDownloadFile(AppContext& ctx) {
    const QString path = DownloadFilePath();
    // Only a regular file is read (a FIFO under its name would hang the program).
    constexpr qint64 kLargestDownload = 64 << 20;
    // 64 << 20 is 67,108,864 bytes (64 MiB); a larger file fails like any unreadable one.
    FileRead read = ReadRegularFile(path, kLargestDownload);
    if (!read.Ok()) {
        ctx.iface.ShowError("Error trying to open " + path + "." + FileErrorTail(read));
        // The flag is set only here; CheckForUpdates clears it just before this call.
        ctx.pool.FileError = true;
        return std::nullopt;
    }
    return std::move(read.bytes);
}

void CheckForUpdates(AppContext& ctx, Internet& net) {
    Interface& iface = ctx.iface;
    iface.SetMousePointer(PointerHourglass);
    const bool downloaded = DownloadFile(ctx, net, DownloadKind::Update);
    iface.SetStatusReady();
    if (!downloaded) {
        iface.SetMousePointer(PointerDefault);
        return;
    }
    // Cleared before reading, so a FileError left by an earlier operation does not remain after a
    // successful read.
    ctx.pool.FileError = false;
    const std::optional<QByteArray> file = OpenDownloadFile(ctx);
    if (!file) {
        iface.SetMousePointer(PointerDefault);
        return;
    }
    // Only the first line counts.
    const qsizetype lineEnd = file->indexOf('\n');
    // A CRLF file gives the same line as an LF one, because the "\r" left before "\n" is chopped.
    QByteArray first = lineEnd < 0 ? *file : file->first(lineEnd);
    if (first.endsWith('\r')) first.chop(1);
    // The bytes are decoded as Windows-1252 before the markers are searched for.
    const QString line = FromCp1252(first);
    const std::optional<QString> version = TextBetweenMarkers(line, "<VERSION>", "</VERSION>");
    const std::optional<QString> latest = TextBetweenMarkers(line, "<LATESTVERSION>", "</LATESTVERSION>");
    // Both marker pairs must be on the first line; either one missing counts as a failed download.
    if (!version || !latest) {
        iface.SetMousePointer(PointerDefault);
        iface.ShowMessage(kUpdateFailure);
        return;
    }

    const QString product = iface.ProgramName() + " " + kProgramVersion;
    // Both values are trimmed and compared as text. Equal version and letter means up to date. An
    // equal version with another letter means updates to this version. Another version and another
    // letter means both updates and a newer version, and both of these open the updates page.
    // Another version with our letter means only a newer version, which offers the home page. For
    // example, "<VERSION>b" with "<LATESTVERSION>2002" takes the second case.
    const bool latestIsOurs = latest->trimmed() == kProgramVersion;
    const bool letterIsOurs = version->trimmed() == kUpdateLetter;
    auto ask = [&](const QString& text, const char* pageKey) {
        if (iface.Ask(text, BoxButtons::YesNo, BoxIcon::Question, "Check For Updates") == MsgYes)
            iface.OpenProductPage(pageKey);
    };
    const QString visitUpdates = "Would you like to visit the " + iface.ProgramName() + " updates web page?";
    if (latestIsOurs && letterIsOurs) {
        iface.ShowMessage("You are using the latest version of " + product + " available today.");
    } else if (latestIsOurs) {
        ask("There are updates available for your version of " + product + LF + LF + visitUpdates, "UPDATES");
    } else if (!letterIsOurs) {
        ask("There are updates available for your version of " + product +
                ".  There is also a new version available if you would like to upgrade to the latest version." + LF +
                LF + visitUpdates,
            "UPDATES");
    } else {
        ask("You are using the latest version of " + product +
                ".  However, there is a new version available if you would like to upgrade to the latest version." +
                LF + LF + "Would you like to visit the " + iface.ProgramName() + " web page for details?",
            "HOME");
    }
    iface.SetMousePointer(PointerDefault);
}

}  // namespace kv
