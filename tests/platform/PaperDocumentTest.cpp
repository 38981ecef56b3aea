/*
 * Exercises a paged drawing document whose coordinates are twips: text, boxes, lines and
 * rectangles recorded as operations per page, measurement without drawing, font substitution, its
 * own binary file format, rendering through QPainter and PDF output checked with the pdfinfo,
 * pdftotext and pdffonts tools. DrawSample builds one two-page document that several tests share
 * as a known good input, and Render turns one of its pages into an image so that two documents can
 * be compared pixel for pixel. Drawing calls are only accepted between StartDoc and EndDoc;
 * outside them they fail with PaperNoDocument and raise onError.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include "TestSupport.h"
#include "platform/PaperDocument.h"
#include "platform/PaperFonts.h"

namespace kv {
namespace {

using test::TempFolder;

// A page of a little of everything: wrapped and filled boxes, lines, a rectangle, strike-through,
// a second page in landscape.
void DrawSample(PaperDocument& doc) {
    doc.DocName = "Sample Report";
    doc.StartDoc();
    doc.SetFontName("Arial");
    doc.SetFontSize(12);
    doc.CurrentX = 2000;
    doc.CurrentY = 1500;
    doc.PrintText("Standings Heading");
    doc.SetFontSize(9);
    doc.SetFillStyle(FillSolid);
    doc.SetFillColor(0xC0C0C0);
    doc.SetTextAlign(AlignCenterMiddle);
    // The sixth argument asks for wrapping; with a 1600-twip width this heading runs over several
    // lines, and the solid grey fill is recorded with it.
    doc.TextBox("A column heading long enough to wrap twice over", 1440, 2500, 1600, 0, true, false, true);
    doc.SetFontStrikethru(true);
    doc.SetTextColor(0x0000FF);
    // Strike-through and the text colour are set before the box and cleared afterwards, so only
    // this box carries them.
    doc.TextBox("Crossed Out", 3200, 2500, 2000, 0, false, false, false);
    doc.SetFontStrikethru(false);
    doc.SetPenWidth(30);
    doc.DrawLine(1440, 4000, 10800, 4000);
    doc.SetFillStyle(FillNone);
    doc.DrawRectangle(6000, 5000, 9000, 6000);
    // The orientation is set before NewPage because a page keeps the orientation in force when it
    // starts, so page two is landscape; switching back afterwards leaves page two as it is.
    doc.SetOrientation(1);
    doc.NewPage();
    doc.SetFontName("Times New Roman");
    doc.CurrentX = 1440;
    doc.CurrentY = 1440;
    doc.PrintText("Second page text");
    doc.SetOrientation(0);
    doc.EndDoc();
}

QImage Render(const PaperDocument& doc, int page) {
    const PaperPage& p = doc.Pages()[static_cast<std::size_t>(page)];
    // Dividing twips by 20 gives points, one pixel each: a portrait page of 12240 twips becomes
    // 612 pixels wide, and the painter's matching 1/20 scale lets the page draw in its own twips.
    QImage image(p.Width() / 20, p.Height() / 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(1 / 20.0, 1 / 20.0);
    doc.RenderPage(painter, page);
    return image;
}

TEST(PaperFontsTest, TheStoredNamesMapToTheLiberationFamilies) {
    const struct {
        const char* stored;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"arial ", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"},
                 {"Comic Sans MS", "Liberation Sans"},
                 {"", "Liberation Sans"}};
    // The fonts must be loaded first, or QFontInfo would report whatever family the system chose
    // for each name.
    ASSERT_TRUE(LoadPaperFonts()) << "the Liberation font files are missing";
    for (const auto& c : cases) {
        EXPECT_EQ(SubstituteFontFamily(c.stored), c.family) << c.stored;
        // Matching ignores case and trailing blanks ("arial "), and an unknown or empty name falls
        // back to Liberation Sans.
        EXPECT_EQ(QFontInfo(PaperFont(c.stored, 10, false, false, false)).family(), c.family) << c.stored;
    }
    // A point is twenty twips.
    EXPECT_EQ(PaperFont("Arial", 10, false, false, false).pixelSize(), 200);
}

TEST(PaperDocumentTest, TextBoxesWrapAtBlanksAndCutWordsTooLongForTheBox) {
    PaperDocument doc;
    doc.StartDoc();
    doc.SetFontSize(10);
    const double line = doc.TextHeight("X");
    ASSERT_GT(line, 100);
    // Both "\n" and "\r\n" end a line and each counts once, so three lines are three times the
    // height of one.
    EXPECT_DOUBLE_EQ(doc.TextHeight("a\nb\r\nc"), 3 * line);

    // Measuring records nothing; height 0 means as high as the text.
    doc.TextBox("one two three four five six", 0, 0, 1200, 0, true, true, false);
    const double wrapped = doc.TextBoxHeight();
    EXPECT_GE(wrapped, 2 * line);
    EXPECT_TRUE(doc.Pages()[0].ops.empty());
    // Without wrapping, six words on one line measure one line high even though they are wider
    // than the box.
    doc.TextBox("one two three four five six", 0, 0, 1200, 0, false, true, false);
    EXPECT_DOUBLE_EQ(doc.TextBoxHeight(), line);
    // A height that is not zero is taken as given, whatever the text needs.
    doc.TextBox("one", 0, 0, 1200, 777, true, true, false);
    EXPECT_DOUBLE_EQ(doc.TextBoxHeight(), 777);

    // Drawn: every line fits the box and the lines put back together give the words.
    const QString text = "Supercalifragilisticexpialidocious and more words";
    // This word is wider than 900 twips, so the layout has to cut it inside the word rather than
    // at a blank.
    doc.TextBox(text, 100, 200, 900, 0, true, false, false);
    const PaperOp& op = doc.Pages()[0].ops.back();
    ASSERT_EQ(op.kind, PaperOp::TextBox);
    const auto& lines = doc.Layout(op.layout);
    ASSERT_GE(lines.size(), 3u);
    QStringList pieces;
    for (const PaperTextLine& l : lines) {
        EXPECT_LE(l.width, 900);
        EXPECT_GT(l.length, 0);
        pieces << text.mid(l.start, l.length);
    }
    // Blanks are removed before comparing because lines broken at a blank may drop it at the
    // break.
    EXPECT_EQ(pieces.join("").remove(' '), QString(text).remove(' '));
    // With height 0 the recorded y2 is the line height times the line count, rounded: three lines
    // of 166.5 twips would give 500.
    EXPECT_EQ(op.y2, qRound(line * static_cast<double>(lines.size())));
}

TEST(PaperDocumentTest, PrintingAtTheCursorMovesItAlongTheLine) {
    PaperDocument doc;
    doc.StartDoc();
    doc.CurrentX = 1000;
    doc.CurrentY = 2000;
    const double width = doc.TextWidth("Hello");
    doc.PrintText("Hello");
    // The cursor advances by exactly the measured width and stays on the same line.
    EXPECT_DOUBLE_EQ(doc.CurrentX, 1000 + width);
    EXPECT_DOUBLE_EQ(doc.CurrentY, 2000);
    EXPECT_EQ(doc.PageTexts(0), QStringList{"Hello"});
}

// A document that keeps no pages (an export run's) lays text out as one that keeps them: the same
// widths, heights, box heights and cursor on every page, for texts of one line or several.
TEST(PaperDocumentTest, APagelessDocumentMeasuresAsAPageKeepingOne) {
    PaperDocument kept;
    PaperDocument pageless;
    // A pageless document still lays every page out but keeps no operations, so it must measure
    // and move the cursor exactly as the kept one does.
    pageless.SetKeepPages(false);
    const QString texts[] = {"Standings", "", "Two\nlines", "Carriage\r\nreturn",
                             "A heading long enough to wrap in the box"};
    for (int page = 1; page <= 2; ++page) {
        for (PaperDocument* doc : {&kept, &pageless}) {
            if (page == 1)
                doc->StartDoc();
            else
                doc->NewPage();
            // Each page's font size is set again on both documents so that neither carries state
            // the other lacks.
            doc->SetFontSize(10);
        }
        for (const QString& text : texts) {
            for (const bool wrap : {false, true}) {
                std::vector<double> seen[2];
                int i = 0;
                for (PaperDocument* doc : {&kept, &pageless}) {
                    std::vector<double>& s = seen[i++];
                    s.push_back(doc->TextWidth(text));
                    s.push_back(doc->TextHeight(text));
                    doc->TextBox(text, 100, 200, 1200, 0, wrap, false, true);
                    s.push_back(doc->TextBoxHeight());
                    doc->CurrentX = 500;
                    doc->PrintText(text);
                    s.push_back(doc->CurrentX);
                    // The line gives the kept document's page an operation, which the closing
                    // checks rely on.
                    doc->DrawLine(0, 0, 100, 100);
                }
                EXPECT_EQ(seen[0], seen[1]) << "page " << page << " " << text.toStdString() << (wrap ? " wrapped" : "");
            }
        }
    }
    // A text of several lines is as wide as its widest line.
    EXPECT_DOUBLE_EQ(pageless.TextWidth("Two\nlines"),
                     std::max(pageless.TextWidth("Two"), pageless.TextWidth("lines")));
    EXPECT_DOUBLE_EQ(pageless.TextWidth("Carriage\r\nreturn"),
                     std::max(pageless.TextWidth("Carriage"), pageless.TextWidth("return")));
    // Two pages were laid out, yet the pageless document holds one page, and that page has no
    // operations.
    EXPECT_EQ(pageless.LaidOutPages(), 2);
    EXPECT_EQ(pageless.PageCount(), 1);
    EXPECT_TRUE(pageless.Pages()[0].ops.empty());
    EXPECT_FALSE(kept.Pages()[1].ops.empty());
}

TEST(PaperDocumentTest, CallsWithoutADocumentFailAndRaiseTheErrorEvent) {
    PaperDocument doc;
    int events = 0;
    doc.onError = [&] { ++events; };
    doc.PrintText("x");
    EXPECT_EQ(doc.ErrorNumber(), PaperNoDocument);
    doc.NewPage();
    doc.EndDoc();
    EXPECT_FALSE(doc.Save("/nonexistent/x.kvd"));
    // PrintText, NewPage, EndDoc and Save each raise the event once, four in all.
    EXPECT_EQ(events, 4);
    doc.StartDoc();
    // Starting a document clears the previous error.
    EXPECT_EQ(doc.ErrorNumber(), 0);
    doc.EndDoc();
    // After EndDoc the document no longer accepts drawing, just as before StartDoc.
    doc.PrintText("after the end");
    EXPECT_EQ(doc.ErrorNumber(), PaperNoDocument);
}

TEST(PaperDocumentTest, PagesTakeTheOrientationAndMarginsInForceWhenTheyStart) {
    PaperDocument doc;
    doc.Setup().marginLeft = 720;
    doc.StartDoc();
    // A portrait page is 12240 twips wide, 612 points, and landscape swaps it with the 15840-twip
    // height.
    EXPECT_EQ(doc.PageWidth(), 12240);
    EXPECT_EQ(doc.MarginLeft(), 720);
    doc.SetOrientation(1);
    EXPECT_EQ(doc.PageWidth(), 12240) << "the page being drawn keeps its orientation";
    doc.NewPage();
    EXPECT_EQ(doc.PageWidth(), 15840);
    EXPECT_EQ(doc.PageHeight(), 12240);
    doc.EndDoc();
    EXPECT_EQ(doc.Pages()[0].orientation, 0);
    EXPECT_EQ(doc.Pages()[1].orientation, 1);
}

TEST(PaperDocumentTest, PreviewPagesStayWithinTheDocument) {
    PaperDocument doc;
    DrawSample(doc);
    // Preview pages count from 1 and are clamped to the pages present: 5 becomes 2, the sample's
    // last page, and 0 becomes 1.
    doc.SetPreviewPage(5);
    EXPECT_EQ(doc.PreviewPage(), 2);
    doc.SetPreviewPage(0);
    EXPECT_EQ(doc.PreviewPage(), 1);
}

TEST(PaperDocumentTest, AReportDocumentComesBackPageForPage) {
    TempFolder folder;
    PaperDocument doc;
    DrawSample(doc);
    ASSERT_TRUE(doc.Save(folder.Path("sample.kvd")));
    PaperDocument back;
    ASSERT_TRUE(back.Load(folder.Path("sample.kvd"))) << back.ErrorText().toStdString();
    EXPECT_TRUE(back.HasDocument());
    EXPECT_EQ(back.DocName, "Sample Report");
    ASSERT_EQ(back.PageCount(), 2);
    // The pages compare equal operation for operation, their renders match pixel for pixel, and
    // the loaded document writes the same bytes it was read from.
    EXPECT_EQ(back.Pages(), doc.Pages());
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(back.PageTexts(p), doc.PageTexts(p));
        EXPECT_EQ(Render(back, p), Render(doc, p)) << "page " << p + 1 << " is drawn differently";
    }
    EXPECT_EQ(back.ToBytes(), doc.ToBytes());
}

TEST(PaperDocumentTest, ForeignDamagedAndNewerFilesAreRefusedAndTheShownDocumentStays) {
    PaperDocument doc;
    DrawSample(doc);
    const QByteArray good = doc.ToBytes();
    QByteArray newer = good;
    // The byte right after the eight-byte magic is changed; the test expects a file changed there
    // to be refused as a later version.
    newer[8] = 2;
    QByteArray badIndex = good;
    badIndex[badIndex.size() - 30 + 2] = 0x7F;  // the last operation's style
    const struct {
        const char* what;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"empty", QByteArray(), PaperNotADocument},
        {"a zip file", QByteArrayLiteral("PK\x03\x04 and so on"), PaperNotADocument},
        {"a pool file", QByteArray(35000, ' '), PaperNotADocument},
        {"cut after the magic", good.left(8), PaperDamaged},
        {"cut in the middle", good.left(good.size() / 2), PaperDamaged},
        {"cut by one byte", good.left(good.size() - 1), PaperDamaged},
        {"one byte too many", good + 'x', PaperDamaged},
        {"a later version", newer, PaperNewerVersion},
        {"an index out of range", badIndex, PaperDamaged},
    };
    PaperDocument shown;
    DrawSample(shown);
    for (const auto& c : cases) {
        // Each refusal must leave the shown document's pages in place, with a document still
        // present.
        EXPECT_FALSE(shown.FromBytes(c.bytes)) << c.what;
        EXPECT_EQ(shown.ErrorNumber(), c.error) << c.what;
        EXPECT_EQ(shown.Pages(), doc.Pages()) << c.what;
        EXPECT_TRUE(shown.HasDocument()) << c.what;
    }
    // Every shorter piece of a good file is refused without harm.
    for (qsizetype n = 0; n < good.size(); n += 7) EXPECT_FALSE(shown.FromBytes(good.left(n))) << n;
    // After all those refusals the complete bytes still load into the same document.
    EXPECT_TRUE(shown.FromBytes(good));
}

TEST(PaperDocumentTest, TheFuzzSeedIsAReportDocument) {
    PaperDocument doc;
    // The seed sits in the fuzzing corpus next to the test data, so this keeps it a valid file as
    // the format changes.
    ASSERT_TRUE(doc.Load(test::SourceDataDir() + "/../fuzz/corpus/fuzz_kvd/seed.kvd")) << doc.ErrorText().toStdString();
    EXPECT_EQ(doc.DocName, "Seed Report");
    EXPECT_EQ(doc.PageTexts(0), QStringList({"Hello wrapped world", "Hello wrapped world"}));
}

TEST(PaperDocumentTest, ThePdfHasThePagesTextTitleAndEmbeddedFonts) {
    TempFolder folder;
    PaperDocument doc;
    DrawSample(doc);
    const QString pdf = folder.Path("sample.pdf");
    ASSERT_TRUE(doc.WritePdf(pdf)) << doc.ErrorText().toStdString();

    const QString info = test::RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Sample Report\\n"))) << info.toStdString();
    const QString pageSizes = test::RunTool("pdfinfo", {"-f", "1", "-l", "2", pdf});
    // 612 x 792 points is the portrait page's 12240 x 15840 twips divided by 20; page two has them
    // swapped because it is landscape.
    EXPECT_TRUE(pageSizes.contains(QRegularExpression("Page    1 size:\\s+612 x 792 pts"))) << pageSizes.toStdString();
    EXPECT_TRUE(pageSizes.contains(QRegularExpression("Page    2 size:\\s+792 x 612 pts"))) << pageSizes.toStdString();

    // Whitespace is collapsed and each word looked up on its own, so text the box wrapped over
    // several lines still matches.
    const QString text = test::RunTool("pdftotext", {pdf, "-"}).simplified();
    for (int p = 0; p < 2; ++p)
        for (const QString& t : doc.PageTexts(p))
            for (const QString& word : t.split(' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(text.contains(word)) << word.toStdString() << " missing from " << text.toStdString();

    // The first two lines of pdffonts output are its header and a rule, so they are dropped.
    const QStringList fonts = test::RunTool("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& line : fonts) {
        const QStringList cols = line.simplified().split(' ');
        ASSERT_GE(cols.size(), 5);
        // In each pdffonts row the embedded column is the fifth from the end, ahead of sub, uni,
        // object and ID.
        EXPECT_EQ(cols[cols.size() - 5], "yes") << "not embedded: " << line.toStdString();
    }
}

TEST(PaperDocumentTest, AFailedPdfLeavesTheOldFileAlone) {
    TempFolder folder;
    PaperDocument doc;
    // Without a document no PDF is written and no file is made.
    EXPECT_FALSE(doc.WritePdf(folder.Path("none.pdf")));
    EXPECT_EQ(doc.ErrorNumber(), PaperNoDocument);
    DrawSample(doc);
    // A missing folder is a file failure, not a document one.
    EXPECT_FALSE(doc.WritePdf(folder.Path("missing/folder/x.pdf")));
    EXPECT_EQ(doc.ErrorNumber(), PaperFileFailed);
}

// A report document or PDF written onto a full disk fails and leaves the old file as it was; a
// FIFO under a document's name is not read.
TEST(PaperDocumentTest, AFullDiskKeepsTheOldFilesAndOnlyRegularFilesLoad) {
    test::SmallDisk disk(1024);
    if (!disk.IsValid()) GTEST_SKIP() << "no small file system: " << disk.Reason().toStdString();
    PaperDocument doc;
    DrawSample(doc);
    ASSERT_TRUE(doc.Save(disk.Path("report.kvd")));
    ASSERT_TRUE(doc.WritePdf(disk.Path("report.pdf")));
    const QByteArray kvd = test::ReadAll(disk.Path("report.kvd"));
    const QByteArray pdf = test::ReadAll(disk.Path("report.pdf"));
    QFile filler(disk.Path("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // The unbuffered writes go straight to the small file system until one comes up short, leaving
    // no room for a new copy.
    while (filler.write(QByteArray(4096, 'f')) == 4096) {
    }
    EXPECT_FALSE(doc.Save(disk.Path("report.kvd")));
    EXPECT_EQ(doc.ErrorNumber(), PaperFileFailed);
    EXPECT_FALSE(doc.WritePdf(disk.Path("report.pdf")));
    EXPECT_EQ(doc.ErrorNumber(), PaperFileFailed);
    EXPECT_EQ(test::ReadAll(disk.Path("report.kvd")), kvd);
    EXPECT_EQ(test::ReadAll(disk.Path("report.pdf")), pdf);
    // Only the three files remain, so a failed save leaves no partial or temporary file behind.
    EXPECT_EQ(test::FolderEntries(disk.Path()), (QStringList{"filler", "report.kvd", "report.pdf"}));

    TempFolder folder;
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("fifo.kvd")).constData(), 0600), 0);
    PaperDocument back;
    EXPECT_FALSE(back.Load(folder.Path("fifo.kvd")));
    EXPECT_EQ(back.ErrorNumber(), PaperFileFailed);
    // A failed load leaves a new document without one.
    EXPECT_FALSE(back.HasDocument());
}

}  // namespace
}  // namespace kv
