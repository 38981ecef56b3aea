#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "EntryScriptTestSupport.h"
#include "TestSupport.h"

namespace kv::test {
namespace {

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A free port on 127.0.0.1 as the system hands one out; -1 when none.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// lighttpd with mod_cgi on 127.0.0.1, serving folder/www, with Perl scripts run as CGI programs.
// The data file of the scripts lives in folder/private, outside the document root.
class EntryScriptServerTest : public ::testing::Test {
protected:
    TempFolder folder;
    QProcess server;
    int port = -1;

    void TearDown() override {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(5000)) server.kill();
            server.waitForFinished(5000);
        }
    }

    bool StartServer() {
        for (const char* dir : {"www/cgi-bin", "private", "tmp"}) QDir().mkpath(folder.Path(dir));
        for (int attempt = 0; attempt < 5; ++attempt) {
            port = FreePort();
            const QString conf = folder.Path("lighttpd.conf");
            QFile f(conf);
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write(QStringLiteral("server.document-root = \"%1\"\n"
                                   "server.bind = \"127.0.0.1\"\n"
                                   "server.port = %2\n"
                                   "server.modules = (\"mod_cgi\")\n"
                                   "cgi.assign = (\".pl\" => \"/usr/bin/perl\")\n"
                                   "server.errorlog = \"%3\"\n"
                                   "server.upload-dirs = (\"%4\")\n"
                                   "mimetype.assign = (\".html\" => \"text/html\")\n")
                        .arg(folder.Path("www"))
                        .arg(port)
                        .arg(folder.Path("error.log"), folder.Path("tmp"))
                        .toUtf8());
            f.close();
            server.start("lighttpd", {"-D", "-f", conf});
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 5000 && server.state() != QProcess::NotRunning) {
                if (Accepts(port)) return true;
                QThread::msleep(20);
            }
            server.kill();
            server.waitForFinished(2000);
        }
        return false;
    }

    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path); }

    // Status and page of a post through the server, sent as HTTP/1.0 over a plain socket.
    std::pair<int, QByteArray> Post(const QString& path, const QByteArray& body,
                                    const QByteArray& type = "application/x-www-form-urlencoded") const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        QByteArray reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            const QByteArray request = "POST " + path.toLatin1() + " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: " +
                                       type + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
                                       body;
            qsizetype sent = 0;
            while (sent < request.size()) {
                const ssize_t n = ::send(fd, request.constData() + sent, static_cast<size_t>(request.size() - sent), 0);
                if (n <= 0) break;
                sent += n;
            }
            char buffer[4096];
            ssize_t n = 0;
            while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, n);
        }
        ::close(fd);
        const qsizetype end = reply.indexOf("\r\n\r\n");
        return {reply.mid(9, 3).toInt(), end < 0 ? QByteArray() : reply.mid(end + 4)};
    }
};

TEST_F(EntryScriptServerTest, PerlScriptRunsUnderLighttpdAndKeepsItsDataOutsideTheWebFolder) {
    ASSERT_TRUE(StartServer()) << ReadFile(folder.Path("error.log")).toStdString();
    EntryScriptValues v = TestValues(16);
    v.dataFile = folder.Path("private/picks.kvw");
    ASSERT_TRUE(WritePerlEntryScript(folder.Path("www/cgi-bin/entry.pl"), v));
    std::mt19937 rng(23);
    QList<QByteArray> records;
    for (const char* id : {"Doe, Pat", "Roe, Sam"}) {
        EntryPost p = ValidPost(v, RandomBracket(v, rng), "D");
        p.Set("PLAYERID", id);
        records << ExpectedRecord(v, p);
        const auto [status, page] = Post("/cgi-bin/entry.pl", p.Body());
        EXPECT_EQ(status, 200);
        EXPECT_TRUE(page.startsWith("<HTML>\r\n<!-- WEB PICK DATA\r\nSECTION=HEADER\r\n")) << page.left(200).toStdString();
        EXPECT_TRUE(page.contains(records.last()));
    }
    const QByteArray data = ReadFile(v.dataFile);
    const QByteArray header = ToCp1252(EntryHeaderLines(v, "KORVALT PRO WEB WIZARD").join("\r\n") + "\r\n");
    ASSERT_TRUE(data.startsWith(header));
    const QList<QByteArray> lines = data.mid(header.size()).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(records[0]));
    EXPECT_TRUE(lines[1].startsWith(records[1]));
    EXPECT_TRUE(lines[2].isEmpty());
    // The server's refusals reach the player as pages and leave the file alone.
    EntryPost p = ValidPost(v, RandomBracket(v, rng));
    const auto [status, page] = Post("/cgi-bin/entry.pl", p.Body(), "multipart/form-data; boundary=x");
    EXPECT_TRUE(page.contains("<H1>This is an invalid content-type</H1>")) << status;
    p.Set("PLAYERINFO2", "x\r\nSECTION=HEADER");
    EXPECT_TRUE(Post("/cgi-bin/entry.pl", p.Body()).second.contains("The entry holds a value that cannot be accepted."));
    EXPECT_EQ(ReadFile(v.dataFile), data);
}

}  // namespace
}  // namespace kv::test
