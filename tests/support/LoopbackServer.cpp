#include "LoopbackServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include "TestSupport.h"

namespace kv::test {

namespace {

QString ServersDir() {
    return QStringLiteral(KV_TEST_SERVERS);
}

// Runs openssl in folder with stdout and stderr merged, so that *error (when given) gets the
// command line and everything openssl said; a timeout after kPatienceMs, a crash or a nonzero exit
// all count as failure.
bool RunOpenssl(const QStringList& arguments, const QString& folder, QString* error) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("openssl", arguments);
    if (!p.waitForFinished(kPatienceMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) *error = "openssl " + arguments.join(' ') + ": " + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

}  // namespace

LoopbackServer::~LoopbackServer() {
    Stop();
}

bool LoopbackServer::Start(const QString& script, const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start("/usr/bin/python3", QStringList{QDir(ServersDir()).filePath(script)} + arguments);
    if (!process_.waitForStarted(kPatienceMs)) {
        error_ = process_.errorString();
        return false;
    }
    // Waits for a whole first line, since the port may arrive in pieces; each wait gives up after
    // kPatienceMs and reports the script's stderr.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(kPatienceMs)) {
            error_ = "no port from " + script + ": " + QString::fromLocal8Bit(process_.readAllStandardError());
            return false;
        }
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        error_ = "unexpected first line: " + QString::fromLatin1(line);
        return false;
    }
    // mid(5) skips "PORT ", so "PORT 8080" gives 8080; text that is not a number gives 0, and
    // Start then returns false.
    port_ = line.mid(5).toInt();
    return port_ > 0;
}

void LoopbackServer::Stop() {
    // Returning early when the server is not running makes a second Stop, such as the destructor's
    // after an explicit one, do nothing.
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kPatienceMs);
}

QString LoopbackServer::Url(const QString& path, bool secure) const {
    // Before a successful Start, port_ is 0, so the URL names port 0.
    return QString(secure ? "https" : "http") + "://127.0.0.1:" + QString::number(port_) + path;
}

bool WriteRoutes(const QString& path, const QJsonObject& routes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Returns false when the file cannot be opened or nothing is written.
    return f.write(QJsonDocument(routes).toJson()) > 0;
}

QJsonArray LoggedRequests(const QString& logPath) {
    QJsonArray out;
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly)) return out;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        // Blank lines are skipped; a line that is not a JSON object appends an empty object, so
        // the count still matches the logged lines. A log that cannot be opened gives an empty
        // array.
        if (!line.isEmpty()) out.append(QJsonDocument::fromJson(line).object());
    }
    return out;
}

bool MakeTestCertificates(const QString& folder, QString* error) {
    QFile ext(QDir(folder).filePath("server.ext"));
    if (!ext.open(QIODevice::WriteOnly)) return false;
    ext.write("basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
    ext.close();
    // The steps are chained with &&, so the first failure stops the rest: first the CA, then the
    // server key and request, then the CA's signature; -CAcreateserial leaves a serial file in
    // folder.
    return RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Loopback Test CA", "-addext",
                       "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                      folder, error) &&
           RunOpenssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
                      folder, error) &&
           RunOpenssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                       "-out", "server.pem", "-days", "2", "-extfile", "server.ext"},
                      folder, error);
}

bool MakeSelfSignedCertificate(const QString& folder, QString* error) {
    return RunOpenssl(
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "other.key",
         "-out", "other.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
        folder, error);
}

}  // namespace kv::test
