#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "../bench/SilentUserInterface.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/LoadedPlayerCheck.h"
#include "web/WebPicks.h"
#include "web/WebPicksLoad.h"

// Any bytes as a web-picks file from outside: the analysis runs to its end whatever it meets (every
// question answered Yes, the readings one with the two readings in turn), and every record line the decoder accepts,
// in either line-end reading, passes the loaded-player check and holds only codes the pool can store. A line whose
// bytes are UTF-8 is read as the code page only where it was chosen so.
namespace {

// Every question answered Yes, so the analysis goes as far as a file lets it.
class YesUserInterface : public kv::bench::SilentUserInterface {
public:
    int MessageBox(kv::BoxIcon, const QString&, const QString&, kv::BoxButtons, int) override { return kv::MsgYes; }
    std::optional<QList<int>> ChooseReadings(const kv::ReadingsQuestion& question) override {
        QList<int> readings;
        for (qsizetype i = 0; i < question.entries.size(); ++i) readings << static_cast<int>(i % 2);
        return readings;
    }
};

std::unique_ptr<kv::Pool> MakePool(int poolSize) {
    auto p = std::make_unique<kv::Pool>();
    p->Setup.PoolSize = static_cast<int16_t>(poolSize);
    p->Setup.TourneySize = static_cast<int16_t>(poolSize);
    for (int g = 1; g <= 63; ++g)
        p->Pairings.GameResults[static_cast<std::size_t>(g - 1)] =
            static_cast<int16_t>(g < kv::PoolFirstGame(poolSize) ? kv::FoldedWinnerCode(g) : kv::UndecidedCode(g));
    return p;
}

void CheckRecord(const kv::Pool& pool, const kv::WebRecord& r) {
    if (r.status == kv::WebRecord::Status::Failed) return;
    kv::PlayerRecord copy = r.record;
    if (!kv::CheckLoadedPlayer(pool, copy).Ok()) std::abort();
    if (!(copy == r.record)) std::abort();  // the decoder already set the games before the pool's first
    if (r.record.PlayerID.IsBlank()) std::abort();
    const int guess = r.record.Picks[63];
    if (guess < 0 || guess > 999) std::abort();
    for (int g = 1; g <= 63; ++g) {
        const int code = r.record.Picks[static_cast<std::size_t>(g - 1)];
        if (code != kv::UndecidedCode(g) && !kv::IsDecidedCode(g, code)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static YesUserInterface ui;
    static kv::AppContext ctx(ui);
    static const std::unique_ptr<kv::Pool> pools[] = {MakePool(64), MakePool(8), MakePool(2)};
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kv::Pool& pool = *pools[size % 3];

    for (const kv::WebLineEnds start : {kv::WebLineEnds::CrLf, kv::WebLineEnds::Lf}) {
        kv::WebLineEnds ends = start;
        int lines = 0;
        kv::ReadWebLines(bytes, ends, [&](QByteArrayView line, int n, qint64 chars) {
            if (n == 1) lines = 0;  // a switch to LF reading starts the count again
            if (n != ++lines) std::abort();
            if (chars < 0 || chars > static_cast<qint64>(size)) std::abort();
            if (line.startsWith("PLAYERID=")) {
                CheckRecord(pool, kv::DecodeWebRecord(pool, line, n, {true, (size & 1) != 0}));
            }
            return kv::WebLineAction::Next;
        });
    }

    ctx.pool.Setup.PoolSize = pool.Setup.PoolSize;
    ctx.pool.Setup.TourneySize = pool.Setup.TourneySize;
    ctx.pool.Pairings.GameResults = pool.Pairings.GameResults;
    // A file that does not tell its character set by itself is asked about with every entry whose
    // stored fields read differently both ways, each such value shown both ways; a byte order mark
    // gives way to the sign only.
    const kv::WebCharsetFinding found = kv::FindWebCharset(bytes);
    for (const kv::WebOpenLine& line : found.open) {
        if (line.fields.isEmpty()) std::abort();
        for (const kv::WebOpenLine::Field& field : line.fields)
            if (field.asCodePage.isEmpty() || field.asCodePage == field.asUtf8) std::abort();
    }
    if (found.byteOrderMark && !found.charset) std::abort();
    // Without a sign or mark, a line whose bytes are UTF-8 is read as the code page only where the
    // organiser chose so for it, and every entry whose stored fields read both ways was in the
    // question (and no other line).
    if (!found.charset) {
        kv::WebReadings codePage;
        for (const kv::WebOpenLine& line : found.open)
            codePage.byLine.insert(line.lineNumber, {line.fingerprint, kv::WebCharset::CodePage});
        for (const kv::WebOpenLine& line : found.open)
            if (!codePage.Covers(line)) std::abort();
        qsizetype either = 0;
        kv::WebLineEnds ends = kv::WebLineEnds::CrLf;
        kv::ReadWebLines(bytes, ends, [&](QByteArrayView line, int n, qint64) {
            // Numbered as the finding numbers them: a first line it does not know is read again with LF.
            if (n == 1) {
                if (ends == kv::WebLineEnds::CrLf && line != "SECTION=HEADER" &&
                    line.toByteArray().toUpper() != "<HTML>")
                    return kv::WebLineAction::ReadAsLf;
                either = 0;
            }
            const kv::WebLineSays says = kv::WhatLineSays(line);
            const kv::WebCharset chosen = kv::ReadingOfLine(found, &codePage, line, n);
            if (says == kv::WebLineSays::Nothing || says == kv::WebLineSays::CodePage) {
                if (chosen != kv::WebCharset::CodePage) std::abort();
                return kv::WebLineAction::Next;
            }
            if (kv::ReadingOfLine(found, nullptr, line, n) != kv::WebCharset::Utf8) std::abort();
            bool stored = false;
            if (line.startsWith("PLAYERID="))
                for (const QByteArrayView field : kv::WebRecordTextFields(line))
                    for (const char c : field) stored = stored || static_cast<unsigned char>(c) >= 0x80;
            const bool both = stored && (says == kv::WebLineSays::EitherKept || says == kv::WebLineSays::EitherNotKept);
            either += both ? 1 : 0;
            if ((chosen == kv::WebCharset::CodePage) != both) std::abort();
            return kv::WebLineAction::Next;
        });
        if (either != found.open.size()) std::abort();
    }
    if (found.byteOrderMark && found.charset != kv::WebCharset::Utf8 && !found.markContradicted) std::abort();

    kv::WebPicksSession session(ctx, "W", QStringLiteral("fuzz.kvw"));
    const bool ok = session.AnalyzeBytes(bytes, found);
    if (ok == session.fileError) std::abort();
    if (session.total < 0) std::abort();
    return 0;
}
