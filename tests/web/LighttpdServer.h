#pragma once

// lighttpd with mod_cgi on 127.0.0.1, as an organiser's web server: root/www is the document
// root, every ".pl" file in it runs as a CGI program by its first line, and root/private lies
// outside the document root for the data files of the scripts. Pages are served as "text/html"
// unless htmlType says otherwise (Debian's own configuration says "text/html; charset=utf-8").
// The server is the one unpacked for the tests, with its modules from its own folder.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

#include "UnpackedServers.h"

namespace kv::test {

class LighttpdServer {
public:
    LighttpdServer() = default;
    ~LighttpdServer() { Stop(); }
    LighttpdServer(const LighttpdServer&) = delete;
    // The Content-Type of ".html" and ".htm" files (set before Start).
    QString htmlType = QStringLiteral("text/html");
    LighttpdServer& operator=(const LighttpdServer&) = delete;

    // A free port on 127.0.0.1 as the system hands one out; -1 when none.
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return -1;
        sockaddr_in a = Loopback(0);
        socklen_t size = sizeof a;
        int port = -1;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port = ntohs(a.sin_port);
        ::close(fd);
        return port;
    }

    static bool Accepts(int port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(port);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return ok;
    }

    static sockaddr_in Loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }

    // Makes root/www, root/private and root/tmp and starts the server; false when it did not
    // come up (its error log says why).
    bool Start(const QString& root) {
        root_ = QDir::cleanPath(root);
        for (const char* dir : {"www", "private", "tmp"}) QDir().mkpath(root_ + '/' + dir);
        const QString program = UnpackedServerProgram("lighttpd", "usr/sbin/lighttpd", problem_);
        if (program.isEmpty()) return false;
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = FreePort();
            const QString conf = root_ + "/lighttpd.conf";
            QFile f(conf);
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write(QStringLiteral("server.document-root = \"%1/www\"\n"
                                   "server.bind = \"127.0.0.1\"\n"
                                   "server.port = %2\n"
                                   "server.modules = (\"mod_cgi\")\n"
                                   "cgi.assign = (\".pl\" => \"\")\n"
                                   "server.errorlog = \"%1/error.log\"\n"
                                   "server.upload-dirs = (\"%1/tmp\")\n"
                                   "mimetype.assign = (\".html\" => \"%3\", \".htm\" => \"%3\", "
                                   "\".js\" => \"text/javascript\")\n")
                        .arg(root_)
                        .arg(port_)
                        .arg(htmlType)
                        .toUtf8());
            f.close();
            process_.start(program, {"-D", "-f", conf, "-m", UnpackedServer("lighttpd") + "/usr/lib/lighttpd"});
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 5000 && process_.state() != QProcess::NotRunning) {
                if (Accepts(port_)) return true;
                QThread::msleep(20);
            }
            process_.kill();
            process_.waitForFinished(2000);
        }
        return false;
    }

    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }

    int Port() const { return port_; }
    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }
    // Why it did not start, where the server could not be found, and the server's error log.
    QByteArray ErrorLog() const {
        QFile f(root_ + "/error.log");
        return problem_.toUtf8() + (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }

private:
    QProcess process_;
    QString root_;
    QString problem_;
    int port_ = -1;
};

}  // namespace kv::test
