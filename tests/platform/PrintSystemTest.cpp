#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPageRanges>
#include <QPrinter>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "PrivatePrintSystem.h"
#include "TestSupport.h"
#include "platform/PaperDocument.h"
#include "platform/PrintRequests.h"
#include "platform/PrintSystem.h"

namespace kv {
namespace {

using test::PdfFacts;
using test::PrivatePrintSystem;
using test::ReadPdfFacts;

// A document of numbered pages ("Page 1" ...) on the paper and orientation given.
void DrawPages(PaperDocument& doc, int pages, QPageSize::PageSizeId paper, int orientation) {
    doc.Setup().paper = paper;
    doc.SetOrientation(orientation);
    doc.DocName = "Numbered Pages";
    doc.StartDoc();
    for (int i = 1; i <= pages; ++i) {
        if (i > 1) doc.NewPage();
        doc.CurrentX = 1440;
        doc.CurrentY = 1440;
        doc.PrintText(QString("Page %1").arg(i));
    }
    doc.EndDoc();
}

class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_ = QLocale();
};

TEST(PrintSystemTest, ThePrintersAndTheDefaultPaperComeFromThePrintSystem) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    EXPECT_EQ(PrintSystem::PrinterNames(), QStringList{PrivatePrintSystem::kPrinter});
    EXPECT_EQ(PrintSystem::DefaultPrinterName(), PrivatePrintSystem::kPrinter);
    // The queue's own paper wins over the locale's.
    LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(PrintSystem::DefaultPaper(), QPageSize::A4);
}

TEST(PrintSystemTest, WithoutAPrinterTheLocaleNamesThePaper) {
    KV_START_PRIVATE_PRINT_SYSTEM(empty, false);
    for (bool withServer : {true, false}) {
        if (!withServer) empty.Stop();
        EXPECT_TRUE(PrintSystem::PrinterNames().isEmpty());
        EXPECT_EQ(PrintSystem::DefaultPrinterName(), "");
        const struct {
            QLocale locale;
            QPageSize::PageSizeId paper;
        } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), QPageSize::Letter},
                     {QLocale(QLocale::English, QLocale::Canada), QPageSize::A4},
                     {QLocale(QLocale::German, QLocale::Germany), QPageSize::A4}};
        for (const auto& c : cases) {
            LocaleScope scope(c.locale);
            EXPECT_EQ(PrintSystem::DefaultPaper(), c.paper) << c.locale.name().toStdString();
        }
    }
}

TEST(PrintSystemTest, ARangeLeftToTheProgramPrintsThosePagesOnly) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    PaperDocument doc;
    DrawPages(doc, 6, QPageSize::Letter, 0);
    PaperDocument::PrintRequest request;
    request.dialog = [](QPrinter& printer) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString("2-3"));
        return true;
    };
    ASSERT_EQ(doc.Print(request).outcome, PaperDocument::PrintOutcome::Printed);
    const QString file = cups.WaitForPrintedFile();
    EXPECT_EQ(ReadPdfFacts(file).pages, 2);
    const QString text = test::RunTool("pdftotext", {file, "-"});
    EXPECT_TRUE(text.contains("Page 2") && text.contains("Page 3")) << text.toStdString();
    EXPECT_FALSE(text.contains("Page 1") || text.contains("Page 4")) << text.toStdString();
}

TEST(PrintSystemTest, APaperChosenInTheDialogLaysTheDocumentOutAgainForIt) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    PaperDocument doc;
    DrawPages(doc, 2, QPageSize::Letter, 0);
    struct Case {
        const char* name;
        std::optional<QPageSize::PageSizeId> paper;
        bool landscape;
        bool laidOutAgain;
        QSize sheet;
    } const cases[] = {
        {"unchanged", std::nullopt, false, false, QSize(612, 792)},
        {"paper", QPageSize::Legal, false, true, QSize(612, 1008)},
        {"orientation", std::nullopt, true, true, QSize(612, 792)},
        {"both", QPageSize::A4, true, true, QSize(595, 842)},
    };
    for (const Case& c : cases) {
        DrawPages(doc, 2, QPageSize::Letter, 0);
        std::optional<std::pair<QPageSize::PageSizeId, int>> asked;
        PaperDocument::PrintRequest request;
        request.dialog = [&c](QPrinter& printer) {
            if (c.paper) printer.setPageSize(QPageSize(*c.paper));
            if (c.landscape) printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        request.relayout = [&](QPageSize::PageSizeId paper, int orientation) {
            asked = std::make_pair(paper, orientation);
            DrawPages(doc, 2, paper, orientation);
            return true;
        };
        ASSERT_EQ(doc.Print(request).outcome, PaperDocument::PrintOutcome::Printed) << c.name;
        EXPECT_EQ(asked.has_value(), c.laidOutAgain) << c.name;
        if (asked) {
            EXPECT_EQ(asked->first, c.paper.value_or(QPageSize::Letter)) << c.name;
            EXPECT_EQ(asked->second, c.landscape ? 1 : 0) << c.name;
        }
        const PdfFacts printed = ReadPdfFacts(cups.WaitForPrintedFile());
        EXPECT_EQ(printed.pages, 2) << c.name;
        EXPECT_EQ(printed.sheet, c.sheet) << c.name;
        EXPECT_EQ(printed.turned, c.landscape) << c.name;
    }
    // A layout that cannot be made prints nothing.
    DrawPages(doc, 2, QPageSize::Letter, 0);
    PaperDocument::PrintRequest refused;
    refused.dialog = [](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    };
    refused.relayout = [](QPageSize::PageSizeId, int) { return false; };
    EXPECT_EQ(doc.Print(refused).outcome, PaperDocument::PrintOutcome::Cancelled);
    EXPECT_EQ(cups.WaitForPrintedFile(), "");
}

TEST(PrintSystemTest, AJobThePrintSystemDoesNotTakeIsAFailureWithItsReason) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    PaperDocument doc;
    bool errorEvent = false;
    doc.onError = [&] { errorEvent = true; };
    DrawPages(doc, 1, QPageSize::Letter, 0);

    ASSERT_TRUE(cups.RejectJobs("Out of toner"));
    PaperDocument::PrintResult result = doc.Print({});
    EXPECT_EQ(result.outcome, PaperDocument::PrintOutcome::Failed);
    EXPECT_EQ(result.destination, PrivatePrintSystem::kPrinter);
    // The reason the printer was given for refusing jobs comes with the refusal.
    EXPECT_EQ(result.reason,
              "The print system refused the job: Destination \"kvtest\" is not accepting jobs (Out of toner).");
    EXPECT_EQ(doc.ErrorNumber(), PaperPrinterFailed);
    // The subscription asked for the job goes with the refusal.
    EXPECT_EQ(result.job.subscription, 0);
    EXPECT_EQ(cups.Subscriptions(), 0);

    // Taken again: the refusal before is not this job's.
    ASSERT_TRUE(cups.AcceptJobs());
    result = doc.Print({});
    EXPECT_EQ(result.outcome, PaperDocument::PrintOutcome::Printed) << result.reason.toStdString();
    EXPECT_EQ(result.destination, PrivatePrintSystem::kPrinter);
    EXPECT_FALSE(result.toFile);
    EXPECT_EQ(ReadPdfFacts(cups.WaitForPrintedFile()).pages, 1);

    // The print system stops while the print dialog is open.
    PaperDocument::PrintRequest request;
    request.dialog = [&cups](QPrinter&) {
        cups.Stop();
        return true;
    };
    result = doc.Print(request);
    EXPECT_EQ(result.outcome, PaperDocument::PrintOutcome::Failed);
    // The scheduler took its socket with it.
    EXPECT_TRUE(result.reason.startsWith("The print system could not be reached (") &&
                result.reason.endsWith(QString(": ") + std::strerror(ENOENT) + ")."))
        << result.reason.toStdString();
    // The document did nothing wrong: its error event stays quiet.
    EXPECT_FALSE(errorEvent);
}

// A job is followed to its end, and told once it ends, by then no longer followed and its
// subscription ended; one still waiting (in the queue of a printer stopped as it was sent, which
// its sender was told of) when the follower goes, as the program ends, is told nothing and not
// waited for, and its subscription is ended too.
TEST(PrintSystemTest, AJobIsFollowedToItsEnd) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    PaperDocument doc;
    DrawPages(doc, 1, QPageSize::Letter, 0);
    ASSERT_TRUE(cups.StopPrinter("Paused for paper"));
    const PaperDocument::PrintResult waiting = doc.Print({});
    ASSERT_EQ(waiting.outcome, PaperDocument::PrintOutcome::Printed) << waiting.reason.toStdString();
    ASSERT_GT(waiting.job.id, 0);
    EXPECT_EQ(waiting.held, "Paused for paper");
    ASSERT_GT(waiting.job.subscription, 0);
    EXPECT_EQ(cups.Subscriptions(), 1);
    QList<PrintSystem::JobEnd> told;
    const auto tell = [&told](const PrintSystem::JobEnd& end) { told << end; };
    QElapsedTimer ending;
    {
        PrintJobs jobs;
        jobs.Follow(waiting.job, waiting.destination, waiting.held, tell);
        QTest::qWait(600);
        EXPECT_EQ(jobs.Following(), 1);
        ending.start();
    }
    // A follower that waited for the job would never end: its printer stays stopped. Going takes one
    // request and the subscription's cancel, far less than this even on a busy machine.
    EXPECT_LT(ending.elapsed(), 30000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(cups.Subscriptions(), 0);

    // Printed while followed, by a subscription of its own.
    DrawPages(doc, 1, QPageSize::Letter, 0);
    const PaperDocument::PrintResult printed = doc.Print({});
    ASSERT_EQ(printed.outcome, PaperDocument::PrintOutcome::Printed) << printed.reason.toStdString();
    ASSERT_GT(printed.job.subscription, 0);
    PrintJobs jobs;
    jobs.Follow(printed.job, printed.destination, printed.held, tell);
    ASSERT_TRUE(cups.StartPrinter());
    ASSERT_TRUE(test::WaitUntil([&] { return !told.isEmpty(); }));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.front().outcome, PrintSystem::JobEnd::Outcome::Printed);
    EXPECT_EQ(told.front().failure, "");
    EXPECT_EQ(jobs.Following(), 0);
    EXPECT_EQ(cups.Subscriptions(), 0);
    // Both jobs printed once the printer started.
    EXPECT_EQ(ReadPdfFacts(cups.WaitForPrintedFile()).pages, 1);
}

// A job that printed is told as printed even when the print system no longer lists it when it is
// asked: here a second job pushed it out of a history of one job before it was followed.
TEST(PrintSystemTest, AJobPushedOutOfTheHistoryAfterItPrintedIsToldAsPrinted) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups, PrivatePrintSystem::Config{.maxJobs = 1});
    PaperDocument doc;
    DrawPages(doc, 1, QPageSize::Letter, 0);
    const PaperDocument::PrintResult first = doc.Print({});
    ASSERT_EQ(first.outcome, PaperDocument::PrintOutcome::Printed) << first.reason.toStdString();
    const QString file = cups.WaitForPrintedFile();
    ASSERT_EQ(ReadPdfFacts(file).pages, 1);
    ASSERT_TRUE(cups.Submit(file, "Second"));
    ASSERT_EQ(ReadPdfFacts(cups.WaitForPrintedFile()).pages, 1);
    ASSERT_EQ(cups.JobCount(), 1);
    PrintJobs jobs;
    std::optional<PrintSystem::JobEnd> told;
    jobs.Follow(first.job, first.destination, first.held, [&told](const PrintSystem::JobEnd& end) { told = end; });
    ASSERT_TRUE(test::WaitUntil([&] { return told.has_value(); }));
    EXPECT_EQ(told->outcome, PrintSystem::JobEnd::Outcome::Printed);
    EXPECT_EQ(told->failure, "");
    EXPECT_EQ(cups.Subscriptions(), 0);
}

// A print system killed while it has the job, and started again, may have lost the job and give
// its id to the next job made, or may have kept it and number its events again from 1. The job is
// known by what it is: another job's record or events under its id never tell of it, and its own
// events tell its end whatever their numbers once its own record was seen after the restart; seen
// nowhere since, the job's end cannot be told from another's. The watch is asked before the print
// system is killed, in some cases once after the restart while the job waits there, and once when
// the jobs there have ended.
TEST(PrintSystemTest, AJobIsKnownByWhatItIsWhenThePrintSystemStartsAfresh) {
    using History = PrivatePrintSystem::JobHistory;
    using Loss = PrivatePrintSystem::Loss;
    using Outcome = PrintSystem::JobEnd::Outcome;
    const QString other = "kvother";
    test::TempFolder folder;
    const QString otherPdf = folder.Path("other.pdf");
    {
        PaperDocument doc;
        DrawPages(doc, 1, QPageSize::A4, 0);
        ASSERT_TRUE(doc.WritePdf(otherPdf));
    }
    const struct {
        const char* name;
        History history;
        Loss loss;
        // Another job is made and ends after the restart, and the print system gives it the job's id;
        // else the job prints then.
        bool idReused;
        // The watch is asked after the restart while the job still waits.
        bool askedWhileWaiting;
        Outcome told;
    } cases[] = {
        {"the job and the subscription lost, the id given to another job", History::Kept,
         Loss{.jobs = true, .subscriptions = true}, true, false, Outcome::Untold},
        {"the job lost, the id given to another job whose events come", History::None, Loss{.jobs = true}, true, false,
         Outcome::Untold},
        {"the job kept and printed, its events numbered again, seen waiting after the restart", History::None,
         Loss{.eventNumbers = true}, false, true, Outcome::Printed},
        {"the job kept and printed, its events numbered again, not seen since the restart", History::None,
         Loss{.eventNumbers = true}, false, false, Outcome::Untold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KV_START_PRIVATE_PRINT_SYSTEM(cups, PrivatePrintSystem::Config{.history = c.history});
        ASSERT_TRUE(cups.AddQueue(other));
        ASSERT_TRUE(cups.StopPrinter("Paused for paper"));
        PaperDocument doc;
        DrawPages(doc, 1, QPageSize::A4, 0);
        const PaperDocument::PrintResult sent = doc.Print({});
        ASSERT_EQ(sent.outcome, PaperDocument::PrintOutcome::Printed) << sent.reason.toStdString();
        PrintSystem::JobWatch watch(sent.job, sent.destination);
        // Its events read so far are of numbers the print system started afresh gives again: another
        // job printed since it was sent (that job's own id would stay taken, so only without reuse).
        if (!c.idReused) {
            ASSERT_GT(cups.SubmitTo(other, otherPdf, "Other"), 0);
            ASSERT_TRUE(cups.WaitUntilEnded(other));
        }
        // It waits on the stopped printer, for the reason the printer was given.
        const std::optional<PrintSystem::JobEnd> waiting = watch.Ask();
        ASSERT_TRUE(waiting.has_value());
        ASSERT_EQ(waiting->outcome, Outcome::Waiting);
        EXPECT_EQ(waiting->failure, "Paused for paper");

        ASSERT_TRUE(cups.Crash(c.loss));
        if (c.askedWhileWaiting) {
            const std::optional<PrintSystem::JobEnd> stillWaiting = watch.Ask();
            ASSERT_TRUE(stillWaiting.has_value());
            // The printer stopped before the print system was killed stays so.
            ASSERT_EQ(stillWaiting->outcome, Outcome::Waiting);
        }
        if (c.idReused) {
            ASSERT_EQ(cups.SubmitTo(other, otherPdf, "Other"), sent.job.id);
            ASSERT_TRUE(cups.WaitUntilEnded(other));
        } else {
            ASSERT_TRUE(cups.StartPrinter());
            ASSERT_EQ(ReadPdfFacts(cups.WaitForPrintedFile()).pages, 1);
            // Asked once the print system keeps no record of it: printed, it is listed for a moment.
            if (c.history == History::None) {
                ASSERT_TRUE(test::WaitUntil([&] { return cups.JobCount() == 0; }));
            }
        }
        const std::optional<PrintSystem::JobEnd> told = watch.Ask();
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(told->outcome, c.told);
        EXPECT_EQ(told->printer, PrivatePrintSystem::kPrinter);
    }
}

// The events the print system keeps for a subscription, oldest first, each as its kind and, for a
// job's, the job's id ("job-created 3"); the number of the oldest in `first`.
QStringList KeptEvents(int subscription, int* first) {
    bool gone = false;
    const std::optional<std::vector<print::Event>> events =
        print::ReadEvents(CUPS_HTTP_DEFAULT, subscription, 1, &gone);
    QStringList kept;
    *first = events && !events->empty() ? events->front().sequence : 0;
    for (const print::Event& e : events.value_or(std::vector<print::Event>{}))
        kept << QString::fromUtf8(e.kind) + (e.job > 0 ? ' ' + QString::number(e.job) : QString());
    return kept;
}

// A job the print system lost when it was killed, where no history is kept: started again, it gave the
// job's id to the next job made, of the same name and on the same printer, stamped by its clock (held
// there) in the second the job was made, which printed and went. The watch asks for the first time only
// then: the making of that job under the id is not the job's, and nothing else ties the events or the
// print system's answer to the job. The restart is among the events kept, their numbers going on; or
// first among them, numbered 1 again, as a print system that saves its state on its own time numbers
// them where it had saved the subscription, before the job's making; or pushed out of the few events
// the print system keeps by jobs made since, though not that job's making.
TEST(PrintSystemTest, AJobFirstAskedAfterARestartIsNotTakenForAJobOfItsNameMadeThen) {
    using Held = PrivatePrintSystem::HeldRequest;
    using StateSaving = PrivatePrintSystem::StateSaving;
    test::TempFolder folder;
    PaperDocument doc;
    DrawPages(doc, 1, QPageSize::A4, 0);
    const QString pdf = folder.Path("same.pdf");
    ASSERT_TRUE(doc.WritePdf(pdf));
    const QString other = "kvother";
    constexpr int kFewEvents = 10;
    const struct {
        const char* name;
        StateSaving saving;
        int maxEvents;  // 0: the print system's own
        bool restartPushedOut;
    } cases[] = {
        {"the restart among the events kept, their numbers going on", StateSaving::AtOnce, 0, false},
        {"the restart first among the events kept, numbered again from 1", StateSaving::OnItsOwnTime, 0, false},
        {"the restart pushed out of the events kept by jobs made since", StateSaving::AtOnce, kFewEvents, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KV_START_PRIVATE_PRINT_SYSTEM(cups, PrivatePrintSystem::Config{.history = PrivatePrintSystem::JobHistory::None,
                                                                       .maxEvents = c.maxEvents,
                                                                       .stateSaving = c.saving});
        ASSERT_TRUE(cups.AddQueue(other));
        ASSERT_TRUE(cups.StopPrinter("Paused for paper"));
        const bool numberedAgain = c.saving == StateSaving::OnItsOwnTime;
        std::thread saving;
        if (numberedAgain) {
            // The subscription made for the job is saved before the job is made, and nothing of it after.
            ASSERT_TRUE(cups.RelayLaterClients(true));
            ASSERT_TRUE(cups.Hold(Held::JobMaking));
            saving =
                std::thread([&cups] { EXPECT_TRUE(cups.WaitUntilHeld() && cups.SaveState() && cups.ReleaseHeld()); });
        }
        const PaperDocument::PrintResult sent = doc.Print({});
        if (saving.joinable()) saving.join();
        ASSERT_EQ(sent.outcome, PaperDocument::PrintOutcome::Printed) << sent.reason.toStdString();
        int madeThen = 0;
        ASSERT_TRUE(cups.Crash(PrivatePrintSystem::Loss{.jobs = true}, [&] {
            // Made in the job's second, held until its making is read, then printed.
            if (!cups.HoldClock(sent.job.createdAt) || !cups.StartPrinter()) return false;
            const int id = cups.SubmitTo(PrivatePrintSystem::kPrinter, pdf, QString::fromUtf8(sent.job.name), true);
            madeThen = cups.MadeAt(id);
            return cups.LetClockRun() && id == sent.job.id && cups.Release(id) &&
                   cups.WaitUntilEnded(PrivatePrintSystem::kPrinter);
        }));
        ASSERT_EQ(ReadPdfFacts(cups.WaitForPrintedFile()).pages, 1);
        ASSERT_EQ(madeThen, sent.job.createdAt);
        int first = 0;
        QStringList kept = KeptEvents(sent.job.subscription, &first);
        ASSERT_TRUE(kept.contains("server-started")) << kept.join(", ").toStdString();
        if (numberedAgain) {
            ASSERT_EQ(first, 1);
            ASSERT_EQ(kept.front(), "server-started") << kept.join(", ").toStdString();
        } else {
            ASSERT_GT(first, 1);
        }
        if (c.restartPushedOut) {
            // Jobs held on the other queue, one event each, until the restart is no longer kept.
            for (int held = 0; held < kFewEvents && kept.contains("server-started"); ++held) {
                ASSERT_GT(cups.SubmitTo(other, pdf, "Held", true), 0);
                kept = KeptEvents(sent.job.subscription, &first);
            }
            ASSERT_FALSE(kept.contains("server-started")) << kept.join(", ").toStdString();
            ASSERT_GT(first, 1);
            // What could pass for the job's: the other job's making and end under its id.
            ASSERT_TRUE(kept.contains("job-created " + QString::number(sent.job.id))) << kept.join(", ").toStdString();
        }

        PrintSystem::JobWatch watch(sent.job, sent.destination);
        const std::optional<PrintSystem::JobEnd> told = watch.Ask();
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(told->outcome, PrintSystem::JobEnd::Outcome::Untold);
        EXPECT_EQ(told->printer, PrivatePrintSystem::kPrinter);
    }
}

// The print system's address for the scope of the object, as CUPS_SERVER names it.
class ServerScope {
public:
    explicit ServerScope(const QString& server) : saved_(qgetenv("CUPS_SERVER")) {
        qputenv("CUPS_SERVER", server.toLocal8Bit());
        cupsSetServer(nullptr);
    }
    ~ServerScope() {
        qputenv("CUPS_SERVER", saved_);
        cupsSetServer(nullptr);
    }

private:
    QByteArray saved_;
};

// A print system that is not there is reported with what stopped the connection to it.
TEST(PrintSystemTest, APrintSystemThatCannotBeReachedIsReportedWithTheCause) {
    test::TempFolder folder;
    // A socket file left behind by a scheduler that has gone: nobody listens on it.
    const QString deserted = folder.Path("deserted.sock");
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, deserted.toLocal8Bit().constData(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    // A port of this machine nobody listens on: one just given out and closed again.
    QString closedPort;
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        closedPort = "127.0.0.1:" + QString::number(ntohs(address.sin_port));
        close(fd);
    }

    const struct {
        const char* name;
        QString server;
        QString reported;  // the address as the message names it
        QString cause;
    } cases[] = {
        {"no socket", folder.Path("none.sock"), folder.Path("none.sock"), std::strerror(ENOENT)},
        {"nobody on the socket", deserted, deserted, std::strerror(ECONNREFUSED)},
        {"nobody on the port", closedPort, "127.0.0.1", std::strerror(ECONNREFUSED)},
    };
    for (const auto& c : cases) {
        ServerScope scope(c.server);
        EXPECT_EQ(PrintSystem::PrinterRefusal(PrivatePrintSystem::kPrinter),
                  "The print system could not be reached (" + c.reported + ": " + c.cause + ").")
            << c.name;
    }
}

// Whether the process is there and has not ended (one that ended and waits to be reaped has).
bool Running(pid_t pid) {
    const std::optional<test::ProcessStatus> status = test::ProcessStatusOf(pid);
    return status && status->state != 'Z';
}

// The tests' print system stops when told, whatever moment the stop lands at: one its scheduler
// misses (as it misses a stop that lands just before it sleeps) is told again, and one it never
// hears ends it after a short grace, with the filter it was running, not after its idle timeout.
TEST(PrintSystemTest, TheTestsPrintSystemStopsWhenToldEvenWhereItMissesTheStop) {
    const struct {
        const char* name;
        int missedStops;
        bool endsOfItself;
    } cases[] = {
        {"a stop heard at once", 0, true},
        {"the first stop missed", 1, true},
        {"every stop missed", 1000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KV_START_PRIVATE_PRINT_SYSTEM(cups, PrivatePrintSystem::Config{.missedStops = c.missedStops});
        // A job whose filter waits for the test, so that the scheduler has a program running.
        ASSERT_TRUE(cups.JobsWaitForTheTest("none", "never said"));
        test::TempFolder folder;
        PaperDocument doc;
        DrawPages(doc, 1, QPageSize::A4, 1);
        const QString pdf = folder.Path("page.pdf");
        ASSERT_TRUE(doc.WritePdf(pdf));
        ASSERT_TRUE(cups.Submit(pdf, "Waiting"));
        ASSERT_TRUE(cups.WaitUntilPrinting());
        const auto scheduler = static_cast<pid_t>(cups.SchedulerId());
        QList<pid_t> programs;
        ASSERT_TRUE(test::WaitUntil([&] { return !(programs = test::Descendants(scheduler)).isEmpty(); }));
        QElapsedTimer took;
        took.start();
        cups.Stop();
        const qint64 ms = took.elapsed();
        EXPECT_FALSE(Running(scheduler));
        EXPECT_EQ(cups.EndedOfItself(), c.endsOfItself);
        // Well under a stop that waits on the scheduler's sleep (its idle timeout is many minutes).
        EXPECT_LT(ms, PrivatePrintSystem::kStopGraceMs + 15000);
        for (const pid_t pid : programs) EXPECT_TRUE(test::WaitUntil([&] { return !Running(pid); }, 15000)) << pid;
    }
}

}  // namespace
}  // namespace kv
