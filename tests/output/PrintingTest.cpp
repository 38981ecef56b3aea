#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>
#include <thread>

#include "FakeUserInterface.h"
#include "PrivatePrintSystem.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "core/ui/QtUserInterface.h"
#include "output/PageSetupPreferences.h"
#include "output/PaperReport.h"
#include "output/ReportDocuments.h"

// Reports printed through a print system of the test's own (CUPS, with a PDF file queue whose
// default paper is A4): what is printed is read from the file the queue writes.

namespace kv {
namespace {

using test::FakeUserInterface;
using test::PdfFacts;
using test::PrivatePrintSystem;
using test::ReadPdfFacts;
using test::TempFolder;

// The paper layer of a context, with a Player Listing of the given number of pages ended on its
// document as a report run leaves it.
struct Listing {
    AppContext& ctx;
    PaperReport paper{ctx, ctx.paperRun};

    explicit Listing(AppContext& c) : ctx(c) {
        NewPool(ctx);
        ctx.pool.Setup.TourneyName.Set("Office Pool");
    }
    void LayOut(int pages) {
        PaperRun& run = ctx.paperRun;
        run.ReportCode = "PL";
        run.ReportTitle = "Player Listing";
        run.ReportStatus = "N";
        run.OutputChoice = 5;
        paper.StartPaperReport();
        for (int page = 1; page <= pages; ++page) {
            if (page > 1) paper.NewReportPage();
            paper.WritePaperHeader("PL");
            ctx.paper.CurrentX = 1440;
            ctx.paper.CurrentY = paper.PaperRowTop;
            ctx.paper.PrintText(QString("Listing page %1").arg(page));
        }
        paper.InitPaperReport("CLOSE");
        ASSERT_TRUE(ctx.paper.HasDocument());
        ASSERT_EQ(ctx.paper.PageCount(), pages);
    }
};

QSize Portrait(QPageSize::PageSizeId paper) {
    const QSize points = QPageSize(paper).sizePoints();
    return QSize(std::min(points.width(), points.height()), std::max(points.width(), points.height()));
}

class PrintingTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    Listing listing{ctx};
    TempFolder folder;

    void SetUp() override { ctx.settings.DisplayPrinterSetup = "Y"; }
    QString LastStatus() const { return ui.statusTexts.isEmpty() ? QString() : ui.statusTexts.last().second; }
    // A PDF file for a job of the print system's other than the report's ("" when it could not be
    // written).
    QString OtherJobPdf() {
        PaperDocument doc;
        doc.StartDoc();
        doc.PrintText("Another job");
        doc.EndDoc();
        const QString path = folder.Path("other.pdf");
        return doc.WritePdf(path) ? path : QString();
    }
    // Once the followed job has ended: the box it was told in ("": none, as when it printed) and the
    // status bar's last word.
    void ExpectToldAtEnd(qsizetype boxesBefore, const QString& box, const QString& status) {
        ASSERT_TRUE(test::WaitUntil([&] { return ctx.printJobs.Following() == 0; }));
        QCoreApplication::processEvents();
        if (box.isEmpty()) {
            EXPECT_EQ(ui.Boxes().size(), boxesBefore);
        } else {
            ASSERT_EQ(ui.Boxes().size(), boxesBefore + 1);
            EXPECT_EQ(ui.LastBox().text, box);
            EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
        }
        EXPECT_EQ(LastStatus(), status);
    }
    // The report printed while the print system is as the case made it: once `sent` (where given) has
    // done its part to the job just sent, the job halts (stops, waits on its printer, or waits to be
    // sent again) and the status bar says so in `halted`, once however often the print system is asked
    // meanwhile, without a box, and the job is followed on; `act` then ends it, told as ExpectToldAtEnd
    // says, with `printedPages` printed.
    void ExpectHaltToldOnceAndFollowed(PrivatePrintSystem& cups, const std::function<bool(PrivatePrintSystem&)>& sent,
                                       const QString& halted, const std::function<bool(PrivatePrintSystem&)>& act,
                                       const QString& box, const QString& status, int printedPages) {
        ui.statusTexts.clear();
        const qsizetype boxes = ui.Boxes().size();
        ui.QueueAnswer(MsgOk);
        listing.paper.PrintPaperReport();
        ASSERT_EQ(ui.Boxes().size(), boxes);
        if (sent) {
            ASSERT_TRUE(sent(cups));
        }
        ASSERT_TRUE(test::WaitUntil([&] { return LastStatus() == halted; })) << LastStatus().toStdString();
        // Asked again a few times: each time the program reads the job's record once or twice.
        const int asked = cups.Requests("Get-Job-Attributes");
        ASSERT_TRUE(test::WaitUntil([&] { return cups.Requests("Get-Job-Attributes") >= asked + 6; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(std::count_if(ui.statusTexts.begin(), ui.statusTexts.end(),
                                [&](const auto& told) { return told.second == halted; }),
                  1);
        EXPECT_EQ(ui.Boxes().size(), boxes);
        ASSERT_EQ(ctx.printJobs.Following(), 1);

        ASSERT_TRUE(act(cups));
        ExpectToldAtEnd(boxes, box, status);
        const QString printed = cups.WaitForPrintedFile();
        EXPECT_EQ(printed.isEmpty() ? 0 : ReadPdfFacts(printed).pages, printedPages);
    }
};

TEST_F(PrintingTest, EveryPrintThatDoesNotReachThePrintSystemSaysWhyAndASuccessNamesThePrinter) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    listing.LayOut(1);
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> whileDialogOpen;
        QString box;  // "" when none
        QString status;
        int printedPages;
        BoxIcon icon = BoxIcon::Critical;
        bool later = false;  // the status comes when the print system stops the job
    } const cases[] = {
        {"taken", {}, {}, "", " Player Listing sent to the printer kvtest", 1},
        {"refused",
         [&] { ASSERT_TRUE(cups.RejectJobs("Paper jam")); },
         {},
         "The report could not be printed on the printer \"kvtest\".\n\nThe print system refused the job: "
         "Destination \"kvtest\" is not accepting jobs (Paper jam).",
         "",
         0},
        {"taken again",
         [&] { ASSERT_TRUE(cups.AcceptJobs()); },
         {},
         "",
         " Player Listing sent to the printer kvtest",
         1},
        // A stopped printer takes the job and holds it: sent, but the user is told why nothing prints.
        {"printer stopped",
         [&] { ASSERT_TRUE(cups.StopPrinter("Out of toner")); },
         {},
         "The report was sent to the printer \"kvtest\", but the printer is stopped, so it waits in the "
         "printer's queue.\n\nOut of toner",
         " Player Listing sent to the printer kvtest",
         0,
         BoxIcon::Warning},
        {"printer started again",
         [&] { ASSERT_TRUE(cups.StartPrinter()); },
         {},
         "",
         " Player Listing sent to the printer kvtest",
         1},
        // The print system takes the job, sent, and then stops it: the status bar no longer says sent but
        // stopped, with the print system's words; no box, as the job may print yet.
        {"job stopped by the print system",
         [&] { ASSERT_TRUE(cups.FailJobs("The toner cartridge is not seated")); },
         {},
         "",
         " Player Listing stopped on the printer kvtest (The toner cartridge is not seated); it waits there to be "
         "restarted or "
         "cancelled",
         0,
         BoxIcon::Critical,
         true},
        {"print system stopped while the dialog was open",
         {},
         [&] { cups.Stop(); },
         "The report could not be printed on the printer \"kvtest\".\n\nThe print system could not be reached (",
         "",
         0},
    };
    for (const Case& c : cases) {
        ui.statusTexts.clear();
        const qsizetype boxes = ui.Boxes().size();
        if (c.before) c.before();
        ui.whilePrintDialogOpen = c.whileDialogOpen;
        ui.QueueAnswer(MsgOk);
        listing.paper.PrintPaperReport();
        if (c.later) {
            EXPECT_TRUE(test::WaitUntil([&] { return LastStatus() == c.status; }))
                << c.name << ": " << LastStatus().toStdString();
        }
        if (c.box.isEmpty()) {
            EXPECT_EQ(ui.Boxes().size(), boxes) << c.name;
        } else {
            ASSERT_EQ(ui.Boxes().size(), boxes + 1) << c.name;
            EXPECT_TRUE(ui.LastBox().text.startsWith(c.box)) << c.name << ": " << ui.LastBox().text.toStdString();
            EXPECT_EQ(ui.LastBox().icon, c.icon) << c.name;
        }
        EXPECT_EQ(LastStatus(), c.status) << c.name;
        if (c.printedPages > 0) {
            EXPECT_EQ(ReadPdfFacts(cups.WaitForPrintedFile()).pages, c.printedPages) << c.name;
            // The end of a job printed is told before the next case prints, however late it comes.
            ASSERT_TRUE(test::WaitUntil([&] { return ctx.printJobs.Following() == 0; })) << c.name;
        }
    }
}

// A print is followed as the job the print system took, in the background: the print is over for
// the window (its event loop goes on) while the print system still works on the job, and what
// becomes of that job is told when it comes, whatever another job of the same user, queued at the
// same moment, does. The queue holds every job until the test has seen what the window says of it.
TEST_F(PrintingTest, APrintIsFollowedByItsOwnJobWhileTheWindowGoesOn) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    listing.LayOut(1);
    const QString other = OtherJobPdf();
    ASSERT_FALSE(other.isEmpty());
    const struct {
        const char* name;
        QString failing;  // the title of the job the queue stops
        QString status;
    } cases[] = {
        {"the report's job stops, the other one prints", "Player Listing",
         " Player Listing stopped on the printer kvtest (The toner cartridge is not seated); it waits there to be "
         "restarted or "
         "cancelled"},
        {"the other job stops, the report's prints", "Other", " Player Listing printed on the printer kvtest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cups.JobsWaitForTheTest(c.failing, "The toner cartridge is not seated"));
        ui.statusTexts.clear();
        const qsizetype boxes = ui.Boxes().size();
        std::thread otherJob([&] { EXPECT_TRUE(cups.Submit(other, "Other")); });
        ui.QueueAnswer(MsgOk);
        listing.paper.PrintPaperReport();
        otherJob.join();
        // Back before the print system is through with the job: sent, nothing told yet.
        EXPECT_GE(cups.PendingJobs(), 1);
        EXPECT_EQ(LastStatus(), " Player Listing sent to the printer kvtest");
        EXPECT_EQ(ui.Boxes().size(), boxes);
        EXPECT_EQ(ctx.printJobs.Following(), 1);
        ASSERT_TRUE(cups.LetFilterGoOn());
        // The window's events meanwhile; what became of the job comes through them.
        ASSERT_TRUE(test::WaitUntil([&] { return LastStatus() == c.status; })) << LastStatus().toStdString();
        EXPECT_EQ(ui.Boxes().size(), boxes);
        ASSERT_TRUE(cups.ClearQueue());
        ASSERT_TRUE(test::WaitUntil([&] { return ctx.printJobs.Following() == 0; }));
        // What the follower told last (the cancel of a stopped job) is seen before the next case.
        QCoreApplication::processEvents();
    }
}

// How a job ended is the print system's own word, told when the job ends, whether or not the print
// system still lists the job then: one it did not print is told in a box naming the report, the
// printer it ended on and why, in the printer's own words where it gave any, and the status bar says
// that it was not printed; one it printed is told on the status bar. Where the print system gives no
// word of its jobs' ends, or its word is of another job given the job's id after it was killed and
// started afresh (also once the making of that job is gone from the events it keeps), a job it no
// longer lists is told as such: whether it printed cannot be told. Each job waits in a stopped
// printer's queue until the case does something to it. Where the words hang on what the follower
// read when, the job ends while one of its reads is held (its look's read of the job's record, the
// read of the events after it, the record's read again after them): one wording for each order.
TEST_F(PrintingTest, HowAJobEndedIsToldAsThePrintSystemSaysIt) {
    using History = PrivatePrintSystem::JobHistory;
    using Config = PrivatePrintSystem::Config;
    using Loss = PrivatePrintSystem::Loss;
    const QString report = "The report \"Player Listing\" could not be printed on the printer \"kvtest\".\n\n";
    const QString notPrinted = " Player Listing could not be printed on the printer kvtest";
    const QString printed = " Player Listing printed on the printer kvtest";
    const QString untold =
        " Player Listing, sent to the printer kvtest, is no longer listed by the print system; whether it printed "
        "cannot be told";
    const QString removed = report + "The printer was removed from the print system, and the job with it.";
    const QString cancelledByOther = report + "The job was cancelled in the print system: Job canceled by \"kvother\".";
    // The print system's note of a job its device failed, naming its log (ErrorLog).
    const QString aborted = report +
                            "The print system could not print the job: Job aborted due to backend errors; please "
                            "consult the <error_log> file for details.";
    const Config withoutHistory{.history = History::None};
    const Config withoutEvents{.subscriptions = false};
    const Config withoutEventsOrHistory{.history = History::None, .subscriptions = false};
    // Short, so that the case waits for little more than it: the follower renews at a third of it.
    constexpr int kLease = 8;
    constexpr int kFewEvents = 5;
    const QString kOther = "kvother";
    const QString otherPdf = OtherJobPdf();
    ASSERT_FALSE(otherPdf.isEmpty());
    using Held = PrivatePrintSystem::HeldRequest;
    // The job ends, as `act` makes it end, while the follower's read named is held: it is let go once
    // the job has ended and, where `gone`, the print system no longer lists it.
    const auto endsWhileHeld = [](Held held, bool gone, const std::function<bool(PrivatePrintSystem&)>& act) {
        return [held, gone, act](PrivatePrintSystem& cups) {
            return cups.Hold(held) && cups.WaitUntilHeld() && act(cups) &&
                   cups.WaitUntilEnded(PrivatePrintSystem::kPrinter) &&
                   (!gone || test::WaitUntil([&] { return cups.JobCount() == 0; })) && cups.ReleaseHeld();
        };
    };
    const auto deviceFails = [](PrivatePrintSystem& cups) {
        return cups.FailingDevice("The device is on fire") && cups.StartPrinter();
    };
    const QString deviceFailed = report + "The print system could not print the job: The device is on fire.";
    const QString deviceFailedUnrecorded =
        aborted + " The print system's last words about the job were \"The device is on fire\".";
    // The print system is killed while it prints the job, and started again without it: before the
    // follower reaches it again, it gives the job's id to another job, on another queue, which prints,
    // and then makes `moreEvents` more events there (jobs held), each pushing the oldest one out of
    // the few it keeps.
    const auto killedWhilePrinting = [&](PrivatePrintSystem& cups, const Loss& loss, int moreEvents = 0) {
        if (!cups.AddQueue(kOther) || !cups.SlowJobs(60000, "none", "") || !cups.StartPrinter() ||
            !cups.WaitUntilPrinting())
            return false;
        const QList<int> printing = cups.PendingJobIds();
        return printing.size() == 1 && cups.Crash(loss, [&] {
            if (cups.SubmitTo(kOther, otherPdf, "Other") != printing.front() || !cups.WaitUntilEnded(kOther))
                return false;
            for (int i = 0; i < moreEvents; ++i)
                if (cups.SubmitTo(kOther, otherPdf, "Held", true) <= 0) return false;
            return true;
        });
    };
    listing.LayOut(1);
    const struct {
        const char* name;
        Config config;
        std::function<bool(PrivatePrintSystem&)> act;  // what becomes of the waiting job
        QString box;                                   // "": none
        QString status;
        bool relayed = false;  // the follower reaches the print system through a relay that holds its reads
    } cases[] = {
        {"printed", {}, [](PrivatePrintSystem& cups) { return cups.StartPrinter(); }, "", printed},
        {"its queue removed while it waits",
         {},
         [](PrivatePrintSystem& cups) { return cups.RemoveQueue(); },
         removed,
         notPrinted},
        {"its queue removed while it prints",
         {},
         [](PrivatePrintSystem& cups) {
             return cups.SlowJobs(60000, "none", "") && cups.StartPrinter() && cups.WaitUntilPrinting() &&
                    cups.RemoveQueue();
         },
         removed,
         notPrinted},
        {"cancelled by another user",
         {},
         [](PrivatePrintSystem& cups) { return cups.CancelPendingJobs("kvother"); },
         cancelledByOther,
         notPrinted},
        {"purged, no ended job listed yet",
         {},
         [](PrivatePrintSystem& cups) { return cups.PurgeJobs(); },
         report + "The job was cancelled in the print system: Job purged by user.",
         notPrinted},
        // The printer's words, where the print system's record of the job shows them as its error: the
        // record read in the look that tells the end shows the end too, read before the events or after.
        {"its device failing, ended before the follower's look",
         {},
         endsWhileHeld(Held::FirstRecordRead, false, deviceFails),
         deviceFailed,
         notPrinted,
         true},
        {"its device failing, ended between the follower's read of its record and of its events",
         {},
         endsWhileHeld(Held::EventsAfterRecord, false, deviceFails),
         deviceFailed,
         notPrinted,
         true},
        // Gone when the record is read again: as where no record is kept.
        {"its device failing, ended between the follower's read of its record and of its events, and purged "
         "before its record is read again",
         {},
         [&](PrivatePrintSystem& cups) {
             return endsWhileHeld(Held::EventsAfterRecord, false,
                                  [&](PrivatePrintSystem& held) {
                                      return deviceFails(held) && held.WaitUntilEnded(PrivatePrintSystem::kPrinter) &&
                                             held.Hold(Held::RecordAfterEvents);
                                  })(cups) &&
                    cups.WaitUntilHeld() && cups.PurgeJobs() && test::WaitUntil([&] { return cups.JobCount() == 0; }) &&
                    cups.ReleaseHeld();
         },
         deviceFailedUnrecorded,
         notPrinted,
         true},
        {"printed where no history is kept", withoutHistory,
         [](PrivatePrintSystem& cups) { return cups.StartPrinter(); }, "", printed},
        // The record is gone when the job ends: the print system's pointer to its log, and the printer's
        // words from the job's progress as its last words, never as the error. (The print system lists
        // the ended job for a moment only, which no read of the follower's can be made to meet.)
        {"its device failing where no history is kept, gone before the follower's look", withoutHistory,
         endsWhileHeld(Held::FirstRecordRead, true, deviceFails), deviceFailedUnrecorded, notPrinted, true},
        {"its device failing where no history is kept, gone between the follower's read of its record and of its "
         "events",
         withoutHistory, endsWhileHeld(Held::EventsAfterRecord, true, deviceFails), deviceFailedUnrecorded, notPrinted,
         true},
        // Its error first, then a note of its progress: the job's record, read after both while the
        // print system still works on the job, does not show which is the error.
        {"its device failing and then noting its progress, the record seen while it works, where no history is "
         "kept",
         withoutHistory,
         [&](PrivatePrintSystem& cups) {
             if (!cups.FailingDevice("The device is on fire", "Closing connection.", true) || !cups.StartPrinter() ||
                 !test::WaitUntil([&] { return cups.QueueSays("Closing connection."); }))
                 return false;
             const int asked = cups.Requests("Get-Job-Attributes");
             return test::WaitUntil([&] { return cups.Requests("Get-Job-Attributes") >= asked + 4; }) &&
                    endsWhileHeld(Held::FirstRecordRead, true,
                                  [](PrivatePrintSystem& held) { return held.LetDeviceFail(); })(cups);
         },
         aborted +
             " The print system's last words about the job were \"The device is on fire\", \"Closing connection.\"",
         notPrinted, true},
        {"cancelled by another user where no history is kept", withoutHistory,
         [](PrivatePrintSystem& cups) { return cups.CancelPendingJobs("kvother"); }, cancelledByOther, notPrinted},
        // The job's own record says how it ended.
        {"printed, no events given", withoutEvents, [](PrivatePrintSystem& cups) { return cups.StartPrinter(); }, "",
         printed},
        {"cancelled, no events given", withoutEvents,
         [](PrivatePrintSystem& cups) { return cups.CancelPendingJobs("kvother"); },
         report + "The job was cancelled in the print system.", notPrinted},
        // Asked only once the print system no longer lists it: printed, the job is kept for a moment.
        {"printed, neither events given nor history kept", withoutEventsOrHistory,
         [](PrivatePrintSystem& cups) {
             return cups.WhileUnreachable([&] {
                 return cups.StartPrinter() && cups.WaitUntilEnded(PrivatePrintSystem::kPrinter) &&
                        test::WaitUntil([&] { return cups.JobCount() == 0; });
             });
         },
         "", untold},
        // Another job's record, or its events, under the job's id.
        {"killed while it prints, its id given to another job",
         {},
         [&](PrivatePrintSystem& cups) { return killedWhilePrinting(cups, Loss{.jobs = true, .subscriptions = true}); },
         "",
         untold},
        {"killed while it prints, its id given to another job whose events come", withoutHistory,
         [&](PrivatePrintSystem& cups) { return killedWhilePrinting(cups, Loss{.jobs = true}); }, "", untold},
        // Its end is among the events kept, its making no longer.
        {"killed while it prints, its id given to another job whose making is pushed out of the events",
         Config{.history = History::None, .maxEvents = kFewEvents},
         [&](PrivatePrintSystem& cups) { return killedWhilePrinting(cups, Loss{.jobs = true}, kFewEvents - 1); }, "",
         untold},
        // The printer it ended on.
        {"moved to another printer",
         {},
         [&](PrivatePrintSystem& cups) { return cups.AddQueue(kOther) && cups.MoveJobs(kOther); },
         "",
         " Player Listing printed on the printer kvother"},
        // The subscription outlives the lease the print system grants it, shorter than asked.
        {"printed after the lease granted ran out", Config{.history = History::None, .maxLease = kLease},
         [](PrivatePrintSystem& cups) {
             // The lease runs out at a time: waited for, unless the print system drops the
             // subscription before.
             const QDeadlineTimer runOut(std::chrono::seconds(kLease + 3));
             while (!runOut.hasExpired() && cups.Subscriptions() == 1) QTest::qWait(250);
             return cups.Subscriptions() == 1 && cups.StartPrinter();
         },
         "", printed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KV_START_PRIVATE_PRINT_SYSTEM(cups, c.config);
        ASSERT_TRUE(cups.StopPrinter("Paused for paper"));
        if (c.relayed) {
            ASSERT_TRUE(cups.RelayLaterClients());
        }
        ui.statusTexts.clear();
        ui.QueueAnswer(MsgOk);
        listing.paper.PrintPaperReport();
        ASSERT_EQ(LastStatus(), " Player Listing sent to the printer kvtest");
        // The stopped printer's word only.
        const qsizetype boxes = ui.Boxes().size();
        ASSERT_EQ(ctx.printJobs.Following(), 1);
        ASSERT_TRUE(c.act(cups));
        ExpectToldAtEnd(boxes, QString(c.box).replace("<error_log>", cups.ErrorLog()), c.status);
        // The follower leaves no subscription behind.
        EXPECT_EQ(cups.Subscriptions(), 0);
    }
}

// A job the print system stops (a filter failed on it), or one that waits on a printer that stopped
// itself (its device failed on the job), has not ended: it may print yet once an administrator
// restarts the job or starts the printer again. The status bar tells it stopped or waiting, on
// which printer and in the print system's words of the error (not a note of progress said after
// them), once however often the print system is asked meanwhile, and again only where those words
// change (a job restarted that stops anew, now with its error, between two looks of the follower),
// and without a box; the job is followed on, and told printed or not when it ends.
TEST_F(PrintingTest, AStoppedJobIsToldStoppedAndFollowedToItsEnd) {
    const QString stopped =
        " Player Listing stopped on the printer kvtest (The toner cartridge is not seated); it waits there to be "
        "restarted or cancelled";
    const QString waiting =
        " Player Listing waits on the printer kvtest, which has stopped (The device is on fire); it prints once the "
        "printer is started again";
    const QString cancelledBox =
        "The report \"Player Listing\" could not be printed on the printer \"kvtest\".\n\nThe job was cancelled in "
        "the print system: Job canceled by \"kvother\".";
    const QString notPrinted = " Player Listing could not be printed on the printer kvtest";
    const auto filterFailsOnce = [](PrivatePrintSystem& cups) {
        return cups.FailFirstJob("The toner cartridge is not seated");
    };
    const auto deviceStopsOnce = [](PrivatePrintSystem& cups) { return cups.StoppingDevice("The device is on fire"); };
    const auto deviceFails = [](PrivatePrintSystem& cups) { return cups.LetDeviceFail(); };
    const auto cancel = [](PrivatePrintSystem& cups) { return cups.CancelPendingJobs("kvother"); };
    const QString tonerOrNote =
        " Player Listing stopped on the printer kvtest (Filter failed; the print system's last words about the job "
        "were \"kvcopy sending job 1\", \"Toner cartridge not recognised\", \"Connecting to printer\"); it waits "
        "there to be restarted or cancelled";
    const auto filterFailsBetweenNotes = [](PrivatePrintSystem& cups) {
        return cups.FailJobsBetweenDeviceNotes("Toner cartridge not recognised");
    };
    // The filter fails once the job's record shows the device's note and the program has asked after
    // the job since.
    const auto filterFailsOnceNoted = [](PrivatePrintSystem& cups) {
        if (!test::WaitUntil([&] { return cups.JobSays("kvcopy sending job "); })) return false;
        const int asked = cups.Requests("Get-Job-Attributes");
        return test::WaitUntil([&] { return cups.Requests("Get-Job-Attributes") >= asked + 5; }) &&
               cups.LetFilterGoOn();
    };
    listing.LayOut(1);
    const struct {
        const char* name;
        std::function<bool(PrivatePrintSystem&)> halt;  // set up before the print
        QString halted;                                 // the status bar then
        std::function<bool(PrivatePrintSystem&)> act;   // what becomes of the job
        QString box;                                    // "": none
        QString status;
        int printedPages;
        // Once the print is sent (none: nothing). A printer that stops itself once the job was sent
        // is told on the status bar; one that had stopped before is told in a box as it is sent.
        std::function<bool(PrivatePrintSystem&)> sent = {};
        PrivatePrintSystem::JobHistory history = PrivatePrintSystem::JobHistory::Kept;
        bool relayed = false;  // the follower reaches the print system through a relay that holds its reads
    } cases[] = {
        {"stopped by its filter, restarted", filterFailsOnce, stopped,
         [](PrivatePrintSystem& cups) { return cups.RestartJobs(); }, "",
         " Player Listing printed on the printer kvtest", 1},
        {"stopped by its filter, cancelled", filterFailsOnce, stopped, cancel, cancelledBox, notPrinted, 0},
        {"stopped by its filter, whose device noted its progress after the filter's words",
         [](PrivatePrintSystem& cups) { return cups.FailJobsBeforeADeviceNote("Toner cartridge not recognised"); },
         " Player Listing stopped on the printer kvtest (Toner cartridge not recognised); it waits there to be "
         "restarted or cancelled",
         cancel, cancelledBox, notPrinted, 0},
        // The print system learns that the filter failed before it reads the filter's words, after the
        // device's note was the job's last word when the job was followed: its record keeps its own
        // note that a filter failed, and another note of the device comes after the filter's words.
        // Its events do not tell the filter's words from the device's: all are its last words.
        {"stopped by its filter, whose words came after its end, between two notes of its device",
         filterFailsBetweenNotes, tonerOrNote, cancel, cancelledBox, notPrinted, 0, filterFailsOnceNoted},
        {"stopped by its filter, whose words came after its end, between two notes of its device, where no history "
         "is kept",
         filterFailsBetweenNotes, tonerOrNote, cancel, cancelledBox, notPrinted, 0, filterFailsOnceNoted,
         PrivatePrintSystem::JobHistory::None},
        // Restarted, and stopped again, now with its error, before the follower looked again: told again in
        // the error's words.
        {"stopped by its filter without a word, restarted and stopped again with its error between two looks",
         [](PrivatePrintSystem& cups) { return cups.FailJobsWithoutAWordFirst("The toner cartridge is not seated"); },
         " Player Listing stopped on the printer kvtest (Filter failed); it waits there to be restarted or cancelled",
         [&](PrivatePrintSystem& cups) {
             return cups.Hold(PrivatePrintSystem::HeldRequest::FirstRecordRead) && cups.WaitUntilHeld() &&
                    cups.RestartJobs() &&
                    test::WaitUntil([&] { return cups.JobStoppedSaying("The toner cartridge is not seated"); }) &&
                    cups.ReleaseHeld() && test::WaitUntil([&] { return LastStatus() == stopped; }) && cancel(cups);
         },
         cancelledBox,
         notPrinted,
         0,
         {},
         PrivatePrintSystem::JobHistory::Kept,
         true},
        {"waiting on its printer its device stopped, the printer started again", deviceStopsOnce, waiting,
         [](PrivatePrintSystem& cups) { return cups.StartPrinter(); }, "",
         " Player Listing printed on the printer kvtest", 1, deviceFails},
        {"waiting on its printer its device stopped, cancelled", deviceStopsOnce, waiting, cancel, cancelledBox,
         notPrinted, 0, deviceFails},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KV_START_PRIVATE_PRINT_SYSTEM(cups, PrivatePrintSystem::Config{.history = c.history});
        ASSERT_TRUE(c.halt(cups));
        if (c.relayed) {
            ASSERT_TRUE(cups.RelayLaterClients());
        }
        ASSERT_NO_FATAL_FAILURE(
            ExpectHaltToldOnceAndFollowed(cups, c.sent, c.halted, c.act, c.box, c.status, c.printedPages));
    }
}

// A job whose printer's device could not take it, where the printer is set to try again (the print
// system's own setting: printer-error-policy retry-job), is held by the print system for a while and
// then sent again, until it prints or the print system gives up on it. The status bar tells that it
// waits to be sent again, on which printer and why: the device's error as the job's record shows it,
// and the print system's note of the hold; once however often the print system is asked meanwhile, and
// without a box. The job is followed on, and told printed or not when it ends.
TEST_F(PrintingTest, AJobHeldToBeSentAgainIsToldSoAndFollowedToItsEnd) {
    using Config = PrivatePrintSystem::Config;
    const QString held =
        " Player Listing waits on the printer kvtest to be sent again (The device is on fire. Job held for 300 "
        "seconds since it could not be sent); the print system tries again by itself";
    const QString report = "The report \"Player Listing\" could not be printed on the printer \"kvtest\".\n\n";
    const QString notPrinted = " Player Listing could not be printed on the printer kvtest";
    listing.LayOut(1);
    const struct {
        const char* name;
        Config config;
        QString reason;  // the device's words ("": none)
        QString halted;  // the status bar once the job is held
        std::function<bool(PrivatePrintSystem&)> act;
        QString box;  // "": none
        QString status;
        int printedPages;
    } cases[] = {
        {"its device working again, sent again",
         {},
         "The device is on fire",
         held,
         [](PrivatePrintSystem& cups) { return cups.LetDeviceWork() && cups.ReleaseHeldJobs(); },
         "",
         " Player Listing printed on the printer kvtest",
         1},
        {"cancelled",
         {},
         "The device is on fire",
         held,
         [](PrivatePrintSystem& cups) { return cups.CancelPendingJobs("kvother"); },
         report + "The job was cancelled in the print system: Job canceled by \"kvother\".",
         notPrinted,
         0},
        // Sent again and failing again, after one try allowed.
        {"given up on", Config{.retryLimit = 1}, "The device is on fire", held,
         [](PrivatePrintSystem& cups) { return cups.ReleaseHeldJobs(); },
         report + "The print system could not print the job: The device is on fire.", notPrinted, 0},
        // A device that says nothing: the print system's note alone.
        {"its device failing without a word, cancelled",
         {},
         "",
         " Player Listing waits on the printer kvtest to be sent again (Job held for 300 seconds since it could not "
         "be sent); the print system tries again by itself",
         [](PrivatePrintSystem& cups) { return cups.CancelPendingJobs("kvother"); },
         report + "The job was cancelled in the print system: Job canceled by \"kvother\".",
         notPrinted,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KV_START_PRIVATE_PRINT_SYSTEM(cups, c.config);
        ASSERT_TRUE(cups.RetryingDevice(c.reason));
        ASSERT_NO_FATAL_FAILURE(
            ExpectHaltToldOnceAndFollowed(cups, {}, c.halted, c.act, c.box, c.status, c.printedPages));
    }
}

// A stopped job cancelled between the program's read of its events and its read of the job's record
// after them, in its first look once the print system started again (the record read before the
// events may be of the run before the start): the record then shows an end the events read do not
// hold, and the end is told once the events that hold it are read, with the print system's words of it.
TEST_F(PrintingTest, AJobThatEndsBetweenItsEventsAndItsRecordIsToldFromItsEnd) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    ASSERT_TRUE(cups.RelayLaterClients());
    ASSERT_TRUE(cups.FailFirstJob("The toner cartridge is not seated"));
    listing.LayOut(1);
    ui.statusTexts.clear();
    const qsizetype boxes = ui.Boxes().size();
    ui.QueueAnswer(MsgOk);
    listing.paper.PrintPaperReport();
    const QString stopped =
        " Player Listing stopped on the printer kvtest (The toner cartridge is not seated); it waits there to be "
        "restarted or cancelled";
    ASSERT_TRUE(test::WaitUntil([&] { return LastStatus() == stopped; })) << LastStatus().toStdString();
    ASSERT_TRUE(cups.Hold(PrivatePrintSystem::HeldRequest::RecordAfterEvents));
    ASSERT_TRUE(cups.Crash(PrivatePrintSystem::Loss{}));
    ASSERT_TRUE(cups.WaitUntilHeld());
    ASSERT_TRUE(cups.CancelPendingJobs("kvother"));
    ASSERT_TRUE(cups.WaitUntilEnded(PrivatePrintSystem::kPrinter));
    ASSERT_TRUE(cups.ReleaseHeld());
    ExpectToldAtEnd(boxes,
                    "The report \"Player Listing\" could not be printed on the printer \"kvtest\".\n\nThe job was "
                    "cancelled in the print system: Job canceled by \"kvother\".",
                    " Player Listing could not be printed on the printer kvtest");
}

// What a stop or failure is told for, parted: what is given as its reason, and the words given as the
// print system's last words about the job.
struct ToldWhy {
    QString reason;
    QStringList lastWords;
};
ToldWhy PartWhy(const QString& told) {
    const QString last = QStringLiteral("he print system's last words about the job were ");
    const qsizetype at = told.indexOf(last);
    if (at < 1) return {told, {}};
    ToldWhy parted{told.left(at - 1), {}};
    for (const QString& end : {QStringLiteral("; "), QStringLiteral(" ")})
        if (parted.reason.endsWith(end)) parted.reason.chop(end.size());
    const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    for (const QRegularExpressionMatch& word : quoted.globalMatch(told.mid(at + last.size())))
        parted.lastWords << word.captured(1);
    return parted;
}

// A stop or a failure is told for its error, in the print system's words, only where the print system
// shows them as the job's error (its record of a job it no longer works on keeps them); else for its own
// note of why, and the words it sent about the job in its events, which may be notes, are told as its
// last words about the job, never as the error. Here the programs' lines reach the print system as it
// reads them, merged as it merges them, and no one waits for the program to look: a filter that fails at
// once beside a device that notes its progress, and a device that notes, fails and notes again, history
// kept and not. Whatever the print system made of them, no note of the programs is ever the reason.
TEST_F(PrintingTest, AStopOrFailureIsToldForItsErrorOnlyWhereThePrintSystemShowsIt) {
    using History = PrivatePrintSystem::JobHistory;
    listing.LayOut(1);
    const QString error = QStringLiteral("Toner cartridge not recognised");
    const QString stopped = QStringLiteral(" Player Listing stopped on the printer kvtest (");
    const QString waits = QStringLiteral("); it waits there to be restarted or cancelled");
    const QString failed = QStringLiteral(
        "The report \"Player Listing\" could not be printed on the printer \"kvtest\".\n\nThe print system could not "
        "print the job: ");
    const struct {
        const char* name;
        std::function<bool(PrivatePrintSystem&, const QString&)> fail;
        bool stops;  // the job stops; else it ends unprinted
    } cases[] = {
        {"a filter failing at once beside a device's note", &PrivatePrintSystem::FailJobsAtOnceBesideADeviceNote, true},
        {"a device noting, failing and noting again", &PrivatePrintSystem::FailingDeviceBetweenNotes, false},
    };
    for (const auto& c : cases) {
        for (const History history : {History::Kept, History::None}) {
            SCOPED_TRACE(std::string(c.name) + (history == History::Kept ? ", history kept" : ", none kept"));
            KV_START_PRIVATE_PRINT_SYSTEM(cups, PrivatePrintSystem::Config{.history = history});
            ASSERT_TRUE(c.fail(cups, error));
            ui.statusTexts.clear();
            const qsizetype boxes = ui.Boxes().size();
            ui.QueueAnswer(MsgOk);
            listing.paper.PrintPaperReport();
            QString told;
            if (c.stops) {
                ASSERT_TRUE(test::WaitUntil([&] { return LastStatus().startsWith(stopped); }))
                    << LastStatus().toStdString();
                ASSERT_TRUE(LastStatus().endsWith(waits)) << LastStatus().toStdString();
                told = LastStatus().mid(stopped.size()).chopped(waits.size());
            } else {
                ASSERT_TRUE(test::WaitUntil([&] { return ctx.printJobs.Following() == 0; }));
                QCoreApplication::processEvents();
                ASSERT_EQ(ui.Boxes().size(), boxes + 1);
                told = ui.LastBox().text;
                ASSERT_TRUE(told.startsWith(failed)) << told.toStdString();
                told = told.mid(failed.size());
                // Ended once, whatever the words end with.
                EXPECT_TRUE((told.endsWith('.') || told.endsWith(".\"")) && !told.endsWith(".\".") &&
                            !told.endsWith(".."))
                    << told.toStdString();
            }
            const ToldWhy why = PartWhy(told);
            // The reason is the error, or the print system's own note of why: that a program of the job
            // failed, or its pointer to its log.
            QString reason = why.reason;
            while (reason.endsWith('.')) reason.chop(1);
            EXPECT_TRUE(reason == error || reason == "Filter failed" || reason == "Backend failed" ||
                        reason.contains("please consult the " + cups.ErrorLog() + " file"))
                << told.toStdString();
            // The error's words as the reason stand alone: nothing else may be the error.
            if (why.reason == error) {
                EXPECT_TRUE(why.lastWords.isEmpty()) << told.toStdString();
            }
            if (c.stops) {
                ASSERT_TRUE(cups.CancelPendingJobs("kvother"));
                ExpectToldAtEnd(boxes,
                                "The report \"Player Listing\" could not be printed on the printer \"kvtest\".\n\nThe "
                                "job was cancelled in the print system: Job canceled by \"kvother\".",
                                " Player Listing could not be printed on the printer kvtest");
            }
        }
    }
}

// A paper the printer does not have is named before anything prints, and the user decides.
TEST_F(PrintingTest, APaperThePrinterLacksIsNamedBeforeThePrint) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    const QString question =
        "The printer \"kvtest\" has no A3 paper, the paper this report is laid out on: the print system would put "
        "it on the printer's A4 paper instead, centred, and shrunk to fit when that paper is smaller.\n\nPrint it "
        "anyway?\n\nTo print it on a paper the printer has, choose that paper in File > Page Setup, or in the "
        "Properties of the print dialog.";
    const struct {
        const char* name;
        QPageSize::PageSizeId paper;
        int answer;          // 0: no question
        QSize printedSheet;  // empty: nothing printed
    } cases[] = {
        {"a paper the printer has", QPageSize::Legal, 0, Portrait(QPageSize::Legal)},
        {"a paper it lacks, declined", QPageSize::A3, MsgNo, {}},
        {"a paper it lacks, printed anyway", QPageSize::A3, MsgYes, Portrait(QPageSize::A4)},
    };
    for (const auto& c : cases) {
        ui.statusTexts.clear();
        ctx.paper.Setup().paper = c.paper;
        listing.LayOut(1);
        const qsizetype boxes = ui.Boxes().size();
        ui.QueueAnswer(MsgOk);
        if (c.answer != 0) ui.QueueAnswer(c.answer);
        listing.paper.PrintPaperReport();
        if (c.answer == 0) {
            EXPECT_EQ(ui.Boxes().size(), boxes) << c.name;
        } else {
            ASSERT_EQ(ui.Boxes().size(), boxes + 1) << c.name;
            EXPECT_EQ(ui.LastBox().text, question) << c.name;
            EXPECT_EQ(ui.LastBox().buttons, BoxButtons::YesNo) << c.name;
        }
        const QString printed = cups.WaitForPrintedFile();
        if (c.printedSheet.isEmpty()) {
            EXPECT_EQ(printed, "") << c.name;
            EXPECT_EQ(LastStatus(), "") << c.name;
        } else {
            EXPECT_EQ(ReadPdfFacts(printed).sheet, c.printedSheet) << c.name;
            EXPECT_EQ(LastStatus(), " Player Listing sent to the printer kvtest") << c.name;
        }
    }
}

TEST_F(PrintingTest, APrintToAFileSaysWhereItWasWritten) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    listing.LayOut(2);
    ui.printerOutputFile = folder.Path("listing.pdf");
    ui.QueueAnswer(MsgOk);
    listing.paper.PrintPaperReport();
    EXPECT_EQ(ReadPdfFacts(ui.printerOutputFile).pages, 2);
    EXPECT_TRUE(LastStatus().endsWith(" " + ui.printerOutputFile)) << LastStatus().toStdString();
    EXPECT_EQ(ui.printDialogPageCounts, QList<int>{2});
}

TEST_F(PrintingTest, WithoutAPrinterThePdfIsOfferedAndSaysWhereItWent) {
    ui.printers.clear();
    listing.LayOut(3);
    const QString question =
        "No printer was found: the print system of this computer has no printer set up, or it is not running.\n\n"
        "Would you like to save the report as a PDF file instead?";
    // Declined: nothing is written.
    ui.QueueAnswer(MsgNo);
    listing.paper.PrintPaperReport();
    EXPECT_EQ(ui.LastBox().text, question);
    EXPECT_EQ(ui.printDialogsShown, 0);
    EXPECT_TRUE(ui.statusTexts.isEmpty());

    ui.QueueAnswer(MsgYes);
    ui.QueuePath(folder.Path("standings"));
    listing.paper.PrintPaperReport();
    EXPECT_EQ(ui.LastBox().text, question);
    const QString pdf = folder.Path("standings.pdf");
    EXPECT_EQ(ReadPdfFacts(pdf).pages, 3);
    EXPECT_TRUE(LastStatus().endsWith(" " + pdf)) << LastStatus().toStdString();
    EXPECT_EQ(ui.openedTargets.last(), QUrl::fromLocalFile(pdf).toString());
    EXPECT_EQ(ui.printDialogsShown, 0);
}

TEST_F(PrintingTest, APaperChosenInTheDialogIsPrintedOnTheReportLaidOutAgain) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    listing.LayOut(2);
    ui.printPaperAnswer = QPageSize::Legal;
    ui.printOrientationAnswer = 1;
    // The report runs again, as the report engine runs it.
    std::optional<std::pair<QPageSize::PageSizeId, int>> asked;
    listing.paper.layOutAgain = [&] {
        asked = std::make_pair(ctx.paper.Setup().paper, ctx.paper.Orientation());
        listing.LayOut(2);
        return true;
    };
    ui.QueueAnswer(MsgOk);
    listing.paper.PrintPaperReport();
    ASSERT_TRUE(asked);
    EXPECT_EQ(*asked, std::make_pair(QPageSize::Legal, 1));
    const PdfFacts printed = ReadPdfFacts(cups.WaitForPrintedFile());
    EXPECT_EQ(printed.sheet, Portrait(QPageSize::Legal));
    EXPECT_TRUE(printed.turned);
    EXPECT_EQ(printed.pages, 2);
    // The page setup stays the user's.
    EXPECT_EQ(ctx.paper.Setup().paper, QPageSize::Letter);
    EXPECT_EQ(ctx.paper.Orientation(), 0);

    // A report that cannot be laid out again says so, and prints as it was laid out.
    listing.paper.layOutAgain = nullptr;
    listing.LayOut(2);
    ui.QueueAnswer(MsgOk);
    listing.paper.PrintPaperReport();
    EXPECT_EQ(ui.LastBox().text,
              "This report cannot be laid out again for the paper or orientation chosen in the print dialog.\n\n"
              "It is printed as it was laid out.");
    const PdfFacts asLaidOut = ReadPdfFacts(cups.WaitForPrintedFile());
    EXPECT_EQ(asLaidOut.sheet, Portrait(QPageSize::Letter));
    EXPECT_FALSE(asLaidOut.turned);
}

// Margins the page setup took upright (55 mm top and bottom on A4) leave a report turned across in
// the print dialog too little room: it is refused as it is laid out again, once, naming the margins
// and the orientation, and nothing prints.
TEST_F(PrintingTest, AReportTurnedInThePrintDialogWhereTheMarginsLeaveTooLittleRoomIsNotPrinted) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Ireland));  // millimetres
    ctx.paper.Setup() = PageSetup{QPageSize::A4, 0, 1440, 3120, 1440, 3120};
    listing.LayOut(2);
    PaperRun& run = ctx.paperRun;
    run.ReportStatus = "W";
    ui.printOrientationAnswer = 1;
    int layouts = 0;
    // As the report engine lays a report out again.
    listing.paper.layOutAgain = [&] {
        ++layouts;
        listing.paper.StartPaperReport();
        if (run.ReportStatus != "Y") {
            listing.paper.WritePaperHeader("PL");
            run.ReportStatus = "W";
        }
        listing.paper.InitPaperReport("CLOSE");
        return run.ReportStatus == "W";
    };
    const qsizetype boxes = ui.Boxes().size();
    ui.QueueAnswer(MsgOk);
    listing.paper.PrintPaperReport();
    EXPECT_EQ(layouts, 1);
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith(
        "The margins of the page setup leave too little room for this report, which is printed landscape: the top "
        "and bottom margins, 55.03 mm and 55.03 mm, leave only 99.84 mm of the paper's height there"))
        << ui.LastBox().text.toStdString();
    EXPECT_EQ(cups.WaitForPrintedFile(), "");
    EXPECT_EQ(ctx.paper.Orientation(), 0);
    QLocale::setDefault(locale);
}

// The desktop's own dialogs, with the program's windows as the user meets them.
class RealDialogsPrintingTest : public ::testing::Test {
protected:
    QtUserInterface ui;
    AppContext ctx{ui};
    Listing listing{ctx};
};

// Runs step on the modal window on top once the event loop is back; a modal window left open
// after that (a box of the program's) is closed, and its text kept, so that a test never hangs.
void WhenModal(const std::function<void(QDialog*)>& step, QStringList* leftOpen = nullptr) {
    QTimer::singleShot(0, [step, leftOpen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Set first: the step may open a box of its own that waits. It goes with the window, so
        // that it closes nothing of a later test.
        QTimer::singleShot(500, dialog, [leftOpen] {
            while (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (leftOpen) *leftOpen << open->windowTitle();
                open->reject();
            }
        });
        step(dialog);
    });
}

TEST_F(RealDialogsPrintingTest, ThePageSetupShownIsThePageSetupPrintedAndKept) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    // US Legal was chosen before; the printer's own paper is A4.
    ctx.paper.Setup().paper = QPageSize::Legal;
    ctx.settings.DisplayPrinterSetup = "Y";
    QPageSize shown;
    WhenModal([&](QDialog* dialog) {
        shown = dialog->findChild<QComboBox*>("pageSizeCombo")->currentData().value<QPageSize>();
        dialog->accept();
    });
    ShowPageSetup(ctx, nullptr);
    EXPECT_EQ(shown.id(), QPageSize::Legal);
    EXPECT_EQ(ctx.settings.PageSetupPaper, "Legal");
    listing.LayOut(1);
    QStringList leftOpen;
    WhenModal([](QDialog* print) { print->accept(); }, &leftOpen);
    listing.paper.PrintPaperReport();
    EXPECT_TRUE(leftOpen.isEmpty()) << leftOpen.join(", ").toStdString();
    EXPECT_EQ(ReadPdfFacts(cups.WaitForPrintedFile()).sheet, Portrait(shown.id()));
}

TEST_F(RealDialogsPrintingTest, PagesTwoToThreeOfASixPageReportPrintTwoPages) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    listing.LayOut(6);
    QStringList leftOpen;
    WhenModal(
        [](QDialog* print) {
            print->findChild<QRadioButton*>("pagesRadioButton")->setChecked(true);
            print->findChild<QLineEdit*>("pagesLineEdit")->setText("2-3");
            print->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        },
        &leftOpen);
    listing.paper.PrintPaperReport();
    EXPECT_TRUE(leftOpen.isEmpty()) << leftOpen.join(", ").toStdString();
    const QString printed = cups.WaitForPrintedFile();
    EXPECT_EQ(ReadPdfFacts(printed).pages, 2);
    const QString text = test::RunTool("pdftotext", {printed, "-"});
    EXPECT_TRUE(text.contains("Listing page 2") && text.contains("Listing page 3")) << text.toStdString();
}

// A paper chosen in the Properties of the print dialog lays the report out again before its pages
// are checked: the Pages field asks for the pages of that layout, and those print.
TEST_F(RealDialogsPrintingTest, ThePagesFieldAsksForThePagesOfTheReportOnThePaperChosen) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    ctx.settings.DisplayPrinterSetup = "Y";
    // 13 pages on US Legal, 8 on the larger A4 (so it is here), 28 on US Letter.
    const std::map<QPageSize::PageSizeId, int> pagesOnPaper = {
        {QPageSize::Legal, 13}, {QPageSize::A4, 8}, {QPageSize::Letter, 28}};
    ctx.paper.Setup().paper = QPageSize::Legal;
    listing.LayOut(13);
    int layouts = 0;
    listing.paper.layOutAgain = [&] {
        ++layouts;
        const auto pages = pagesOnPaper.find(ctx.paper.Setup().paper);
        if (pages == pagesOnPaper.end()) return false;
        listing.LayOut(pages->second);
        return true;
    };
    struct Case {
        const char* name;
        QPageSize::PageSizeId paper;
        const char* pages;
        QString refusal;  // "": printed
    } const cases[] = {
        {"A4, Pages 12", QPageSize::A4, "12",
         "There is no page 12: laid out on A4 paper, portrait, the report has pages 1 to 8."},
        {"Letter, Pages 20", QPageSize::Letter, "20", ""},
    };
    for (const Case& c : cases) {
        layouts = 0;
        QString refusal;
        WhenModal([&](QDialog* print) {
            WhenModal([&, print](QDialog* properties) {
                auto* sizes = properties->findChild<QComboBox*>("pageSizeCombo");
                for (int i = 0; i < sizes->count(); ++i)
                    if (sizes->itemData(i).value<QPageSize>().id() == c.paper) sizes->setCurrentIndex(i);
                properties->accept();
                QTimer::singleShot(0, print, [&, print] {
                    print->findChild<QRadioButton*>("pagesRadioButton")->setChecked(true);
                    print->findChild<QLineEdit*>("pagesLineEdit")->setText(c.pages);
                    test::PressPrint(print, refusal);
                });
            });
            print->findChild<QPushButton*>("properties")->click();
        });
        listing.paper.PrintPaperReport();
        EXPECT_EQ(refusal, c.refusal) << c.name;
        // Laid out once, for the paper chosen.
        EXPECT_EQ(layouts, 1) << c.name;
        const QString printed = cups.WaitForPrintedFile();
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(printed, "") << c.name;
            continue;
        }
        const PdfFacts facts = ReadPdfFacts(printed);
        EXPECT_EQ(facts.pages, 1) << c.name;
        EXPECT_EQ(facts.sheet, Portrait(c.paper)) << c.name;
        const QString text = test::RunTool("pdftotext", {printed, "-"});
        EXPECT_TRUE(text.contains("Listing page " + QString(c.pages))) << text.toStdString();
    }
}

}  // namespace
}  // namespace kv
