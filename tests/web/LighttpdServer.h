#pragma once

// lighttpd with mod_cgi on 127.0.0.1, as an organiser's web server: root/www is the document
// root, every ".pl" file in it runs as a CGI program by its first line, and root/private lies
// outside the document root for the data files of the scripts. Pages are served as "text/html"
// unless htmlType says otherwise (Debian's own configuration says "text/html; charset=utf-8").
// The server is the one unpacked for the tests, with its modules from its own folder.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <cerrno>
#include <cstring>

#include "TestSupport.h"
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

    static sockaddr_in Loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }

    // Makes root/www, root/private and root/tmp and starts the server; false when it did not
    // come up (its error log says why).
    // The port is taken here, listening, before the server starts, and handed to it as systemd's
    // socket activation hands one (descriptor 3, LISTEN_FDS, LISTEN_PID): no other process can take
    // the port in between, so the server that answers on it is this one.
    bool Start(const QString& root) {
        root_ = QDir::cleanPath(root);
        for (const char* dir : {"www", "private", "tmp"}) QDir().mkpath(root_ + '/' + dir);
        const QString program = UnpackedServerProgram("lighttpd", "usr/sbin/lighttpd", problem_);
        if (program.isEmpty()) return false;
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Loopback(0);
        socklen_t size = sizeof a;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener, 64) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            problem_ = QStringLiteral("no port on 127.0.0.1 for the server: %1\n").arg(std::strerror(errno));
            if (listener >= 0) ::close(listener);
            return false;
        }
        port_ = ntohs(a.sin_port);
        const QString conf = root_ + "/lighttpd.conf";
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly)) {
            ::close(listener);
            return false;
        }
        f.write(QStringLiteral("server.document-root = \"%1/www\"\n"
                               "server.bind = \"127.0.0.1\"\n"
                               "server.port = %2\n"
                               "server.systemd-socket-activation = \"enable\"\n"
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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LISTEN_FDS", "1");
        process_.setProcessEnvironment(environment);
        process_.setChildProcessModifier([listener] {
            if (listener == 3)
                ::fcntl(3, F_SETFD, 0);
            else
                ::dup2(listener, 3);
        });
        // The shell's own process number is the server's once it execs it.
        process_.start("/bin/sh", {"-c", "LISTEN_PID=$$ exec \"$0\" \"$@\"", program, "-D", "-f", conf, "-m",
                                   UnpackedServer("lighttpd") + "/usr/lib/lighttpd"});
        ::close(listener);
        if (!Answers()) {
            Stop();
            return false;
        }
        return true;
    }

    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(kPatienceMs)) process_.kill();
        process_.waitForFinished(kPatienceMs);
    }

    // Whether the server answers an HTTP request on its port, waiting for it as long as it runs.
    bool Answers() {
        const QDeadlineTimer deadline(kPatienceMs);
        const auto waiting = [&] { return !process_.waitForFinished(0) && !deadline.hasExpired(); };
        while (waiting()) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const timeval tick{0, 100000};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
            sockaddr_in a = Loopback(port_);
            const char request[] = "HEAD / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
            QByteArray reply;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) > 0) {
                char buffer[64];
                while (reply.size() < 7) {
                    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                    if (n > 0)
                        reply.append(buffer, n);
                    else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !waiting())
                        break;
                }
            }
            ::close(fd);
            if (reply.size() >= 7) return reply.startsWith("HTTP/1.");
            process_.waitForFinished(20);
        }
        return false;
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
