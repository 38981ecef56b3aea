#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kv {
namespace {

bool LooksLikeUrl(const QString& t) {
    // A scheme of two letters or more followed by ':' (one letter would be a drive).
    const int colon = t.indexOf(':');
    if (colon < 2) return false;
    for (int i = 0; i < colon; ++i) {
        const QChar c = t[i];
        if (!(c.isLetterOrNumber() || c == '+' || c == '-' || c == '.')) return false;
    }
    return t[0].isLetter();
}

}  // namespace

LaunchResult Launcher::Check(const QString& rawTarget, QString* url) {
    const QString target = rawTarget.trimmed();
    if (target.isEmpty()) return LaunchResult::FileNotFound;
    if (LooksLikeUrl(target)) {
        const QUrl parsed(target, QUrl::TolerantMode);
        const QString scheme = parsed.scheme().toLower();
        if (!parsed.isValid()) return LaunchResult::NotAllowed;
        if (scheme == "file") {
            return Check(parsed.toLocalFile(), url);
        }
        if (scheme != "http" && scheme != "https" && scheme != "mailto") return LaunchResult::NotAllowed;
        if ((scheme == "http" || scheme == "https") && parsed.host().isEmpty()) return LaunchResult::NotAllowed;
        if (url) *url = parsed.toString(QUrl::FullyEncoded);
        return LaunchResult::Ok;
    }
    const QFileInfo info(target);
    if (!info.exists()) {
        return info.absoluteDir().exists() ? LaunchResult::FileNotFound : LaunchResult::PathNotFound;
    }
    if (url) *url = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    return LaunchResult::Ok;
}

LaunchResult Launcher::Open(const QString& target) {
    QString url;
    const LaunchResult checked = Check(target, &url);
    if (checked != LaunchResult::Ok) return checked;
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode)) ? LaunchResult::Ok : LaunchResult::NoAssociation;
}

bool Launcher::StartDetached(const QString& program, const QStringList& arguments) {
    if (program.trimmed().isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

}  // namespace kv
