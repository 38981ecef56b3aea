#include "reports/TournamentTextReport.h"

#include <QStringList>
#include <cmath>

#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "core/LineEnds.h"
#include "core/ReportRun.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "platform/SafeFile.h"
#include "reports/HtmlText.h"
#include "reports/ReportEngine.h"
#include "reports/TabularReport.h"

namespace kv {

namespace {

struct TextSource {
    QString typed;
    bool fromFile = false;
    QString file;
};

TextSource SourceOf(const Pool& pool, const QString& code) {
    const TournamentTextsFields& t = pool.Setup.TournamentTexts;
    if (code == QLatin1String("RU")) return {t.RulesText.Text(), !t.RulesSource.Is("T"), t.RulesFile.Trimmed()};
    if (code == QLatin1String("PZ")) return {t.PrizesText.Text(), !t.PrizesSource.Is("T"), t.PrizesFile.Trimmed()};
    return {t.NewsText.Text(), !t.NewsSource.Is("T"), t.NewsFile.Trimmed()};
}

// Lays the text's lines out in framed blocks that fit the page, breaking pages between blocks.
// A line that does not fit the room left is split where the box wraps it, so the page is filled
// and every wrapped line is drawn once; a line taller than a page goes on over the pages.
class PaperTextBlocks {
public:
    PaperTextBlocks(ReportEngine& engine, const QString& code) : engine_(engine), p_(engine.Paper()), code_(code) {}

    // The text ends with a line end; the empty line after it leaves a blank line in the frame.
    void Write(const QString& text) {
        QString body = text;
        body.replace(CRLF, QStringLiteral("\n"));
        body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        top_ = p_.PaperRowTop;
        for (const QString& source : body.split(QLatin1Char('\n'))) {
            const QString line = QLatin1Char(' ') + RightTrimmed(source);
            const double h = Measure(line);
            if (h <= Room()) {
                Add(line, h);
                continue;
            }
            for (const QString& piece : WrapLine(line)) {
                double ph = Measure(piece);
                if (ph > Room()) {
                    if (!BreakPage()) return;
                    ph = Measure(piece);
                }
                // On a new page one wrapped line always goes on, whatever the room.
                Add(piece, ph);
            }
        }
        Close();
        EndRows();
    }

private:
    // The lines the text box breaks a line into, broken as the paper document breaks them: whole
    // words while they fit, a word wider than the box cut where it stops fitting.
    QStringList WrapLine(const QString& raw) {
        PaperDocument& doc = p_.Document();
        const double width = p_.PaperTableWidth;
        const auto fits = [&](qsizetype from, qsizetype to) { return doc.TextWidth(raw.mid(from, to - from)) <= width; };
        const auto blank = [&](qsizetype i) { return raw[i] == QLatin1Char(' '); };
        QStringList lines;
        const qsizetype end = raw.size();
        qsizetype pos = 0;
        while (pos < end) {
            if (pos > 0) {
                while (pos < end && blank(pos)) ++pos;
                if (pos >= end) break;
            }
            qsizetype fit = pos;
            for (qsizetype scan = pos; scan < end;) {
                qsizetype wordEnd = scan;
                while (wordEnd < end && blank(wordEnd)) ++wordEnd;
                while (wordEnd < end && !blank(wordEnd)) ++wordEnd;
                if (!fits(pos, wordEnd)) break;
                fit = scan = wordEnd;
            }
            if (fit == pos) {
                qsizetype cut = pos + 1;
                while (cut < end && !blank(cut) && fits(pos, cut + 1)) ++cut;
                fit = cut;
            }
            qsizetype lineEnd = fit;
            while (lineEnd > pos && blank(lineEnd - 1)) --lineEnd;
            lines << raw.mid(pos, lineEnd - pos);
            pos = fit;
        }
        if (lines.isEmpty()) lines << QString();
        return lines;
    }
    double Measure(const QString& text) {
        p_.SetRowColors();
        PaperDocument& doc = p_.Document();
        doc.SetTextAlign(AlignLeftMiddle);
        doc.TextBox(text, p_.PaperTableLeft, top_, p_.PaperTableWidth, 0, true, true, false);
        const double h = doc.TextBoxHeight();
        p_.PaperLineHeight = doc.TextHeight(QStringLiteral("X"));
        return h;
    }
    double Room() { return p_.UsablePageHeight() - top_ - height_ - p_.PaperLineHeight; }
    void Add(const QString& line, double h) {
        lines_ << line;
        height_ += h;
    }
    void Close() {
        if (lines_.isEmpty()) return;
        PaperDocument& doc = p_.Document();
        doc.DrawRectangle(p_.PaperTableLeft, top_, p_.PaperTableLeft + p_.PaperTableWidth, top_ + height_);
        p_.SetRowColors();
        doc.SetTextAlign(AlignLeftMiddle);
        doc.SetPenStyle(PenNone);
        doc.TextBox(lines_.join(CRLF), p_.PaperTableLeft, top_, p_.PaperTableWidth, 0, true, false, false);
        doc.SetPenStyle(PenSolid);
        top_ = std::round(top_ + height_);
        lines_.clear();
        height_ = 0;
    }
    // The rows end below the last block: the footer is drawn at the next row's bottom.
    void EndRows() {
        p_.PaperRowTop = static_cast<qint32>(std::lround(top_));
        p_.PaperNextRowBottom = static_cast<qint32>(std::lround(top_ + p_.PaperLineHeight));
    }
    bool BreakPage() {
        Close();
        EndRows();
        ReportRun& run = engine_.Run();
        p_.WritePaperFooter(code_);
        if (run.ReportStatus == QLatin1String("Y")) return false;
        p_.NewReportPage();
        if (run.ReportStatus == QLatin1String("Y")) return false;
        p_.WritePaperHeader(code_);
        if (run.ReportStatus == QLatin1String("Y")) return false;
        top_ = p_.PaperRowTop;
        return true;
    }

    ReportEngine& engine_;
    PaperReport& p_;
    QString code_;
    double top_ = 0;
    double height_ = 0;
    QStringList lines_;
};

}  // namespace

TournamentTextKind TournamentTextKindOf(const QString& code) {
    if (code == QLatin1String("RU")) return {QStringLiteral("Rules"), QStringLiteral("tournamentrules")};
    if (code == QLatin1String("PZ")) return {QStringLiteral("Prizes"), QStringLiteral("tournamentprizes")};
    return {QStringLiteral("News"), QStringLiteral("tournamentnews")};
}

QString ReadTournamentText(AppContext& ctx, const QString& code) {
    const TextSource source = SourceOf(ctx.pool, code);
    if (!source.fromFile) return source.typed;
    const QString word = TournamentTextKindOf(code).word;
    const FileRead read = ReadRegularFile(source.file, kLargestTournamentTextFile);
    const auto failed = [&](const QString& tail) {
        ctx.iface.ShowMessage("An error occurred trying to retrieve the information from the Tournament " + word +
                              " file." + tail);
        return QString();
    };
    switch (read.status) {
        case FileRead::Status::Ok:
            break;
        case FileRead::Status::Missing:
            ctx.iface.ShowMessage("Your Tournament " + word + " file could not be found." + "\n\n" + source.file +
                                  "\n\n" + "The report will not be displayed.");
            return QString();
        default:
            // The name comes from the pool file: only a regular file is ever opened, and none
            // larger than 1 MB.
            return failed(FileErrorTail(read));
    }
    // Only text is published: a file with NUL bytes is some other kind of file.
    if (read.bytes.contains('\0')) return failed(ErrorTail(kErrTypeMismatch, "Type mismatch: not a text file"));
    return FromTextFile(read.bytes);
}

void WriteTournamentTextReport(ReportEngine& engine) {
    AppContext& ctx = engine.Context();
    ReportRun& run = engine.Run();
    const QString code = run.ReportCode;
    const TournamentTextKind kind = TournamentTextKindOf(code);
    TabularReport t(engine);
    t.columns = 1;
    t.pageFailure = t.rowFailure = "An error occurred trying to print the Tournament " + kind.word + ".";
    t.getter = [&kind](int position, QChar, int) {
        ColumnAnswer a;
        if (position != 1) return a;
        a.Field = 1;
        a.Text = kind.word;
        a.Width = QStringLiteral("100");
        a.Align = QStringLiteral("Left");
        return a;
    };
    run.PageBreakOn = QStringLiteral("N");
    run.PageBreakEvery = 0;
    run.PlayersShown = QStringLiteral("C");
    run.PlacesShown = 0;
    t.WritePages(kind.baseName, 1, ReportRun::kSingleFilePage, true, [&](int) {
        // The typed text's padding is not part of it.
        const QString text = RightTrimmed(ReadTournamentText(ctx, code)) + CRLF;
        if (t.Paper()) {
            engine.Paper().SetRowColors();
            PaperTextBlocks(engine, code).Write(text);
        } else {
            HtmlFrame& frame = t.Frame();
            frame.Row.NextRowClass();
            frame.writeLine(QStringLiteral("  <tr>"));
            frame.writeLine(QStringLiteral("     <td class=\"") + frame.Row.RowClass + QLatin1Char('"') +
                            frame.Row.FirstRowWidth(QStringLiteral("100")) + QStringLiteral(" align=\"Left\">") +
                            TextToHtml(text).trimmed() + QStringLiteral("</td>"));
            frame.writeLine(QStringLiteral("  </tr>"));
        }
        if (t.Export()) {
            const auto value = [text] { return text; };
            t.WriteExportRecord(kind.word, {{QStringLiteral("Rules"), QStringLiteral("RULES"), 1000, -1, value},
                                            {QStringLiteral("Prizes"), QStringLiteral("PRIZES"), 1000, -1, value},
                                            {QStringLiteral("News"), QStringLiteral("NEWS"), 1000, -1, value}});
        }
    });
}

}  // namespace kv
