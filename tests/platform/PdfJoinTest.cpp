// Long documents are written as PDF in parts drawn at once and joined: the joined file must show
// every page as one part would, and a part the join cannot read must not give a broken file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "TestSupport.h"
#include "platform/PaperDocument.h"
#include "platform/PdfJoin.h"

namespace kv {
namespace {

using test::TempFolder;

// A PDF of `pages` pages, each saying which part and page it is.
QByteArray PartPdf(int part, int pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in their own block so that both are destroyed, which
        // finishes the PDF in the buffer, before the buffer's bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setTitle(QString("Part %1").arg(part));
        QPainter painter(&writer);
        for (int p = 0; p < pages; ++p) {
            if (p > 0) writer.newPage();
            // Alternating two fonts means a part of two or more pages uses both and a one-page
            // part uses one, which the join test's font count relies on.
            painter.setFont(QFont(p % 2 ? "Liberation Serif" : "Liberation Sans", 12));
            painter.drawText(QPointF(200, 400), QString("Part%1Page%2").arg(part).arg(p));
        }
    }
    return buffer.data();
}

// The text of each page, in order.
QStringList PageTexts(const QString& pdf) {
    // pdftotext ends each page with a form feed, so splitting leaves an empty last item, which is
    // removed next.
    QStringList pages = test::RunTool("pdftotext", {pdf, "-"}).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    // Whitespace is collapsed so that texts compare by their words, not by how pdftotext laid out
    // the lines.
    for (QString& p : pages) p = p.simplified();
    return pages;
}

// Every entry of the cross-reference table points at its own object.
void ExpectTableMatchesObjects(const QByteArray& pdf) {
    // The last startxref gives the byte offset of a classic cross-reference table; the check below
    // rejects any other form there.
    const qsizetype start = pdf.lastIndexOf("startxref");
    ASSERT_GE(start, 0);
    // The 9 skipped bytes are the word "startxref" itself.
    const qint64 xref = pdf.mid(start + 9).trimmed().split('\n').first().trimmed().toLongLong();
    ASSERT_TRUE(pdf.mid(xref).startsWith("xref\n0 "));
    const QList<QByteArray> head = pdf.mid(xref, 40).split('\n');
    // The subsection line "0 N" gives N, the number of entries, counting entry 0.
    const int size = head[1].split(' ')[1].toInt();
    // Entries begin after the "xref" and "0 N" lines and their two newlines; with "0 7" that is
    // xref + 4 + 3 + 2.
    const qsizetype entries = xref + head[0].size() + head[1].size() + 2;
    for (int n = 1; n < size; ++n) {
        // Each entry is 20 bytes, with a ten-digit offset first. Entry 0 heads the free list and
        // has no object, so it is skipped.
        const qint64 offset = pdf.mid(entries + n * 20, 10).toLongLong();
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(n) + " 0 obj\n")) << "object " << n;
    }
}

TEST(PdfJoinTest, JoinedPartsShowEveryPageInOrder) {
    TempFolder folder;
    const std::vector<QByteArray> parts{PartPdf(0, 2), PartPdf(1, 3), PartPdf(2, 1)};
    const QByteArray joined = JoinPdfParts(parts);
    ASSERT_FALSE(joined.isEmpty());
    ExpectTableMatchesObjects(joined);
    ASSERT_TRUE(test::WriteAll(folder.Path("joined.pdf"), joined));
    const QString info = test::RunTool("pdfinfo", {folder.Path("joined.pdf")});
    // The parts hold 2 + 3 + 1 = 6 pages, and the title is taken from the first part.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+6\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Part 0\\n"))) << info.toStdString();
    EXPECT_EQ(PageTexts(folder.Path("joined.pdf")),
              QStringList({"Part0Page0", "Part0Page1", "Part1Page0", "Part1Page1", "Part1Page2", "Part2Page0"}));
    // Each part's fonts stay its own, and every one is embedded.
    const QStringList fonts =
        test::RunTool("pdffonts", {folder.Path("joined.pdf")}).split('\n', Qt::SkipEmptyParts).mid(2);
    // Part 0 uses two fonts, part 1 two and part 2 one, so 5 means no fonts were merged across
    // parts.
    EXPECT_EQ(fonts.size(), 5);
    for (const QString& line : fonts) EXPECT_TRUE(line.contains(" yes ")) << line.toStdString();
    // A lone part needs no join and must come back byte for byte.
    EXPECT_EQ(JoinPdfParts({parts[1]}), parts[1]);
}

TEST(PdfJoinTest, APartItCannotReadGivesNothing) {
    const QByteArray good = PartPdf(0, 2);
    QByteArray freeEntry = good;
    // replace changes every match, so every in-use entry with generation 00000 becomes free.
    freeEntry.replace(" 00000 n \n", " 00000 f \n");
    QByteArray nestedTree = good;
    nestedTree.replace("/Type /Pages", "/Type /Pagez");
    QByteArray wrongCount = good;
    wrongCount.replace("/Count 2", "/Count 3");
    QByteArray badOffset = good;
    // The ten digits before the first in-use entry's generation are its offset; setting them to 1
    // points it into the header.
    badOffset.replace(good.indexOf(" 00000 n \n") - 10, 10, "0000000001");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not a PDF", QByteArray("hello")},
        {"cut short", good.left(good.size() / 2)},
        {"without its table's end", good.left(good.lastIndexOf("startxref"))},
        {"a free object", freeEntry},
        {"no page tree", nestedTree},
        {"a page count that is not its pages'", wrongCount},
        {"an entry not at its object", badOffset},
    };
    for (const auto& c : cases) {
        // Each order is tried, so a bad part must spoil the join whether it comes first or later.
        EXPECT_TRUE(JoinPdfParts({good, c.bytes}).isEmpty()) << c.what;
        EXPECT_TRUE(JoinPdfParts({c.bytes, good}).isEmpty()) << c.what;
    }
}

// Pages of every kind of drawing, in several fonts and both orientations.
void DrawLongDocument(PaperDocument& doc, int pages) {
    doc.DocName = "Long Report";
    doc.StartDoc();
    for (int p = 0; p < pages; ++p) {
        if (p > 0) {
            // Every fourth page (p = 3, 7, 11, ...) is landscape, which makes the page-size
            // comparison below cover both orientations.
            doc.SetOrientation(p % 4 == 3 ? 1 : 0);
            doc.NewPage();
        }
        doc.SetFontName(p % 3 == 0 ? "Arial" : p % 3 == 1 ? "Times New Roman" : "Courier New");
        doc.SetFontSize(10 + p % 5);
        doc.SetFontBold(p % 2 == 1);
        doc.SetFontItalic(p % 5 == 2);
        doc.CurrentX = 1440;
        doc.CurrentY = 1440;
        doc.PrintText(QString("Page heading %1").arg(p + 1));
        doc.SetFontStrikethru(p % 3 == 2);
        doc.SetTextColor(p % 2 ? 0x0000FF : 0);
        doc.SetFillStyle(FillSolid);
        doc.SetFillColor(0xE0E0E0);
        doc.TextBox(QString("A wrapped cell of page %1 with quite a few words in it").arg(p + 1), 1440, 2500, 1800, 0,
                    true, false, true);
        doc.SetFontStrikethru(false);
        doc.SetPenWidth(p % 2 ? 30 : 1);
        doc.DrawLine(1440, 5000, 8000, 5000 + 100 * (p % 7));
        doc.SetFillStyle(p % 2 ? FillSolid : FillNone);
        doc.DrawRectangle(6000, 6000, 9000, 7000);
    }
    doc.EndDoc();
}

TEST(PdfJoinTest, ALongDocumentWrittenInPartsLooksAsWrittenWhole) {
    TempFolder folder;
    PaperDocument doc;
    constexpr int kPages = 13;
    DrawLongDocument(doc, kPages);
    // With 1000 pages per part, the 13 pages stay together, so whole.pdf is the reference that
    // parts.pdf is compared with.
    doc.SetPdfPartPages(1000);
    ASSERT_TRUE(doc.WritePdf(folder.Path("whole.pdf"))) << doc.ErrorText().toStdString();
    doc.SetPdfPartPages(3);
    ASSERT_TRUE(doc.WritePdf(folder.Path("parts.pdf"))) << doc.ErrorText().toStdString();
    const QByteArray parts = test::ReadAll(folder.Path("parts.pdf"));
    // More than one part was joined: each part embeds its own fonts.
    EXPECT_GT(test::RunTool("pdffonts", {folder.Path("parts.pdf")}).count('\n'),
              test::RunTool("pdffonts", {folder.Path("whole.pdf")}).count('\n'));
    // The joined file's table must be rebuilt correctly, not just be readable by the tools.
    ExpectTableMatchesObjects(parts);

    const QString info = test::RunTool("pdfinfo", {folder.Path("parts.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+13\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Long Report\\n"))) << info.toStdString();
    const auto pageSizes = [&](const QString& pdf) {
        // Asking for pages 1 to 13 makes pdfinfo print a size line for each page, not just the
        // first.
        return test::RunTool("pdfinfo", {"-f", "1", "-l", "13", folder.Path(pdf)})
            .split('\n')
            .filter(QRegularExpression("^Page +\\d+ size:"));
    };
    EXPECT_EQ(pageSizes("parts.pdf").size(), kPages);
    EXPECT_EQ(pageSizes("parts.pdf"), pageSizes("whole.pdf"));
    const QStringList text = PageTexts(folder.Path("parts.pdf"));
    ASSERT_EQ(text.size(), kPages);
    EXPECT_EQ(text, PageTexts(folder.Path("whole.pdf")));
    // The trailing space keeps page 1's check from passing on "Page heading 10" or "Page heading
    // 11".
    for (int p = 0; p < kPages; ++p) EXPECT_TRUE(text[p].startsWith(QString("Page heading %1 ").arg(p + 1))) << p;

    // Every page renders to the same picture.
    test::RunTool("pdftoppm", {"-r", "30", folder.Path("whole.pdf"), folder.Path("w")});
    test::RunTool("pdftoppm", {"-r", "30", folder.Path("parts.pdf"), folder.Path("p")});
    // Only whole.pdf's pictures are listed; each one's counterpart from parts.pdf shares its name
    // after the first letter.
    const QStringList pictures = QDir(folder.Path()).entryList({"w-*.ppm"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pictures.size(), kPages);
    for (const QString& w : pictures) {
        const QString p = "p" + w.mid(1);
        // Equal bytes mean the two files render identically at 30 dpi, fonts and fills included.
        EXPECT_EQ(test::ReadAll(folder.Path(w)), test::ReadAll(folder.Path(p))) << p.toStdString();
    }
}

}  // namespace
}  // namespace kv
