#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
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

LaunchResult Launcher::Open(const QString& target, std::function<void(LaunchResult)> whenFailed) {
    QString url;
    const LaunchResult checked = Check(target, &url);
    if (checked != LaunchResult::Ok) return checked;
    const QUrl parsed(url, QUrl::StrictMode);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(parsed) ? LaunchResult::Ok : LaunchResult::NoAssociation;

    // Run here rather than through QDesktopServices, which only tells whether the opener started:
    // its exit status says whether a program for the target could be started.
    auto* process = new QProcess;
    process->setProgram(opener);
    // A checked local target is an absolute path, so it cannot be read as an option.
    process->setArguments({parsed.isLocalFile() ? parsed.toLocalFile() : url});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return LaunchResult::Failed;
    }
    QObject::connect(process, &QProcess::finished, [process, whenFailed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0) return;
        if (!whenFailed) return;
        // xdg-open: 2 the file is missing; 3 no program for it; 4 the program failed.
        if (status != QProcess::NormalExit)
            whenFailed(LaunchResult::Failed);
        else
            whenFailed(code == 2 ? LaunchResult::FileNotFound : LaunchResult::NoAssociation);
    });
    return LaunchResult::Ok;
}

bool Launcher::StartDetached(const QString& program, const QStringList& arguments) {
    if (program.trimmed().isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

}  // namespace kv
