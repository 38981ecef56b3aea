#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "TestSupport.h"

namespace kv::test {

// A recording stand-in of the desktop mail composer, put first on PATH: each argument goes to
// the log with a NUL after it; the exit code and error text come from the environment.
class FakeComposer {
public:
    explicit FakeComposer(const QString& folder) : folder_(folder) {
        QDir().mkpath(folder_ + "/bin");
        const QString script = folder_ + "/bin/xdg-email";
        test::WriteAll(script,
                       "#!/bin/sh\n"
                       "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$KV_TEST_MAIL_LOG\"; done\n"
                       "[ -n \"$KV_TEST_MAIL_ERROR\" ] && echo \"$KV_TEST_MAIL_ERROR\" >&2\n"
                       "exit ${KV_TEST_MAIL_EXIT:-0}\n");
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", (folder_ + "/bin:").toLocal8Bit() + oldPath_);
        qputenv("KV_TEST_MAIL_LOG", Log().toLocal8Bit());
        qunsetenv("KV_TEST_MAIL_EXIT");
        qunsetenv("KV_TEST_MAIL_ERROR");
    }
    ~FakeComposer() {
        qputenv("PATH", oldPath_);
        qunsetenv("KV_TEST_MAIL_LOG");
        qunsetenv("KV_TEST_MAIL_EXIT");
        qunsetenv("KV_TEST_MAIL_ERROR");
    }
    QString Log() const { return folder_ + "/composer.log"; }
    // The arguments of every run so far, in one list.
    QStringList Arguments() const {
        QStringList args = QString::fromUtf8(test::ReadAll(Log())).split(QChar(0));
        if (!args.isEmpty() && args.last().isEmpty()) args.removeLast();
        return args;
    }
    void Clear() const { QFile::remove(Log()); }

private:
    QString folder_;
    QByteArray oldPath_;
};

}  // namespace kv::test
