#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "LoopbackServer.h"
#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "platform/SafeFile.h"
#include "web/Internet.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Takes the values by copy so it can sort them. For 5 values it returns index 2, the third
// smallest. It needs at least one value.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// 1,000 report pages of about 2 KB and a pyftpdlib server on 127.0.0.1 that receives them.
struct Site {
    Site() {
        QDir().mkpath(dir.path() + "/pages");
        QDir().mkpath(dir.path() + "/home/site");
        for (int n = 1; n <= kPages; ++n) {
            // Each page starts with its player line, then fixed rows are appended until it reaches
            // 2,048 bytes, so every page ends just over 2 KB.
            QByteArray page = "<html><body><p>Player " + QByteArray::number(n) + "</p>\r\n";
            while (page.size() < 2048) page += "<tr><td>row</td><td>points</td></tr>\r\n";
            QFile f(dir.path() + QString("/pages/playerpicks%1.htm").arg(n));
            if (!f.open(QIODevice::WriteOnly) || f.write(page) != page.size()) std::abort();
        }
        // The server serves the folder home, with the same user name and password the uploads
        // send. If it cannot start, its error is printed and the process stops.
        if (!server.Start("ftp_stand_in.py",
                          {"--home", dir.path() + "/home", "--user", "organiser", "--password", "ftp-secret"})) {
            std::fprintf(stderr, "%s\n", qPrintable(server.Error()));
            std::abort();
        }
        ctx.settings.AccessType = "1";
    }
    QStringList Pages() const { return kv::FilesMatchingPattern(dir.path() + "/pages/*.htm"); }
    kv::FtpTarget Target() const {
        // The host includes the port the server chose, and "site" is the folder under home that
        // the pages go to.
        return {"127.0.0.1:" + QString::number(server.Port()), "site", "organiser", "ftp-secret"};
    }

    static constexpr int kPages = 1000;
    // Members are built in declaration order, so ui exists before ctx and ctx before net.
    QTemporaryDir dir;
    kv::test::LoopbackServer server;
    kv::bench::SilentUserInterface ui;
    kv::AppContext ctx{ui};
    kv::Internet net{ctx};
};

// Built on first use and shared by both benchmarks and by main, so the pages are written and the
// server started only once.
Site& Shared() {
    static Site s;
    return s;
}

// The program's road: one request of kind 5, every page over one connection.
double UploadOneConnection() {
    Site& s = Shared();
    kv::InternetRequestParams r;
    r.kind = kv::RequestKind::FtpUploadMany;
    r.page = "site";
    r.transferMode = "A";
    r.localPath = s.dir.path() + "/pages/*.htm";
    r.userName = "organiser";
    r.password = "ftp-secret";
    r.host = s.Target().host;
    // Only the request is timed. Building the parameters is not.
    const auto t0 = Clock::now();
    const QByteArray reply = s.net.InternetRequest(r);
    const double ms = Ms(t0);
    // Any reply code other than kReplyOk stops the process, so a failed upload never produces a
    // time.
    if (kv::ParseReplyCode(reply, false) != kv::kReplyOk) std::abort();
    return ms;
}

// The reference: a new connection (and log-in) for every page.
double UploadConnectionPerFile() {
    Site& s = Shared();
    const QStringList pages = s.Pages();
    const kv::TransferSettings settings = kv::TransferSettingsFrom(s.ctx.settings);
    const auto t0 = Clock::now();
    for (const QString& path : pages) {
        // The read limit is 1 << 20 = 1,048,576 bytes, far above the 2 KB pages.
        const kv::FileRead read = kv::ReadRegularFile(path, 1 << 20);
        // A new Transfer per page, so each page opens its own connection.
        kv::Transfer transfer(settings);
        if (!transfer.FtpUpload(s.Target(), {read.bytes, QFileInfo(path).fileName()}).Ok()) std::abort();
    }
    return Ms(t0);
}

void BM_UploadPagesOneConnection(benchmark::State& state) {
    // DoNotOptimize keeps the returned time from being discarded.
    for (auto _ : state) benchmark::DoNotOptimize(UploadOneConnection());
}
BENCHMARK(BM_UploadPagesOneConnection)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UploadPagesConnectionPerFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(UploadConnectionPerFile());
}
BENCHMARK(BM_UploadPagesConnectionPerFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The machine is shared: the figures are the medians of runs taken in turns.
    std::vector<double> one, each;
    // The two methods alternate within each round, so a slowdown of the shared machine affects
    // both alike.
    for (int run = 0; run < 5; ++run) {
        one.push_back(UploadOneConnection());
        each.push_back(UploadConnectionPerFile());
    }
    const double oneMs = Median(one), eachMs = Median(each);
    std::printf("1,000 pages (medians of 5): one connection %.0f ms, a connection per file %.0f ms, ratio %.1fx "
                "(goal: at least 2x)\n",
                oneMs, eachMs, eachMs / oneMs);
    return 0;
}
