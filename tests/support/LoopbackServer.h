#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kv::test {

// A stand-in server that a test starts on 127.0.0.1 (a script of tests/support/servers under
// Debian's /usr/bin/python3). It listens on a port of the system's choosing and is stopped when
// the object goes.
class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Starts the script (a file name in tests/support/servers) with its arguments; false when it
    // did not report its port.
    bool Start(const QString& script, const QStringList& arguments);
    void Stop();

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" + path (https when secure).
    QString Url(const QString& path = {}, bool secure = false) const;
    QString Error() const { return error_; }

private:
    QProcess process_;
    int port_ = 0;
    QString error_;
};

// Writes a route table for http_stand_in.py: path -> {status, body, length, headers, ...}.
bool WriteRoutes(const QString& path, const QJsonObject& routes);

// The requests a stand-in logged, one JSON object each, in order.
QJsonArray LoggedRequests(const QString& logPath);

// A certificate authority and a server certificate for 127.0.0.1 signed by it, made with openssl
// in folder: ca.pem, server.pem, server.key. False (with openssl's output in *error) on failure.
bool MakeTestCertificates(const QString& folder, QString* error);
// A self-signed certificate for 127.0.0.1 that no authority vouches for: other.pem, other.key.
bool MakeSelfSignedCertificate(const QString& folder, QString* error);

}  // namespace kv::test
