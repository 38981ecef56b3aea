#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Interface.h"

#include "RemotePicksFixture.h"
#include "core/BracketCodes.h"
#include "core/Pool.h"

namespace kv::test {

inline constexpr int kWebTemplateId = 7;

// A pool of poolSize teams that takes web entries: every team named, the games before its first
// round decided as the folded layout decides them, later games open, duplicates updated and new
// IDs added without asking.
inline void SetUpWebPool(Pool& pool, int poolSize, const QStringList& ids) {
    SetUpRemotePool(pool, ids);
    pool.Setup.PoolSize = static_cast<int16_t>(poolSize);
    pool.Setup.TourneySize = static_cast<int16_t>(poolSize);
    pool.Setup.TemplateID = kWebTemplateId;
    pool.Setup.LoadEntryComments.Set("N");
    for (int g = 1; g < PoolFirstGame(poolSize); ++g)
        pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(FoldedWinnerCode(g));
}

// The header block of a data file for the pool, one line each; a key named in `without` is left
// out, and `replace` gives other lines for keys (key -> whole line).
inline QList<QByteArray> WebHeaderLines(const Pool& pool, const QStringList& without = {},
                                        const QList<QPair<QByteArray, QByteArray>>& replace = {}) {
    QList<QPair<QByteArray, QByteArray>> keys = {
        {"TITLE", "Office Pool Entries"},
        {"VERSION", "2002"},
        {"POOLSIZE", QByteArray::number(pool.Setup.PoolSize)},
        {"POOLTYPE", QByteArray::number(pool.Setup.TemplateID)},
        {"TEAMSIZE", QByteArray::number(pool.Setup.TourneySize)},
    };
    for (int r = 0; r < 4; ++r)
        keys.append({"QUADRANT" + QByteArray::number(r + 1),
                     pool.Setup.RegionNames[static_cast<std::size_t>(r)].TrimmedBytes().toByteArray()});
    keys.append({QByteArray("INCLUDETIES"), QByteArray("Y")});
    keys.append({QByteArray("PLAYERIDLAB"), QByteArray("Name")});
    for (int n = 1; n <= 5; ++n) {
        const QByteArray f = "PLAYERINFO" + QByteArray::number(n);
        keys.append({f + "LAB", "Field " + QByteArray::number(n)});
        keys.append({f + "INC", "Y"});
        keys.append({f + "REQ", "N"});
    }
    QList<QByteArray> lines;
    for (const auto& [key, value] : keys) {
        if (without.contains(QString::fromLatin1(key))) continue;
        QByteArray line = key + "=" + value;
        for (const auto& [k, other] : replace)
            if (k == key) line = other;
        lines << line;
    }
    return lines;
}

// A record line: picks gives the values of keys G1 to G(N-1) (all 64, no pick, when empty).
struct WebEntry {
    QByteArray id = "Pat Doe";
    QList<int> picks;
    QByteArray info4 = "D";
    QByteArray info5 = "N";
    QByteArray tieBreaker = "141";
    QByteArray comment = "";
};
inline QByteArray WebRecordLine(int poolSize, const WebEntry& e) {
    QByteArray line = "PLAYERID=" + e.id + ",PLAYERINFO1=pat@example.com,PLAYERINFO2=,PLAYERINFO3=,PLAYERINFO4=" +
                      e.info4 + ",PLAYERINFO5=" + e.info5;
    for (int k = 1; k <= poolSize - 1; ++k)
        line += ",G" + QByteArray::number(k) + "=" +
                QByteArray::number(k - 1 < e.picks.size() ? e.picks[k - 1] : kNoTeamIndex);
    return line + ",TIEBREAKER=" + e.tieBreaker + ",PLAYERCOMMENT=" + e.comment + ",TIMESTAMP=3/15/02 10:12:33 PM";
}

// A whole data file: header, "SECTION=DATA" and the records, lines ended by eol.
inline QByteArray WebDataFile(const Pool& pool, const QList<QByteArray>& records, const QByteArray& eol = "\r\n",
                              const QList<QByteArray>& header = {}) {
    QByteArray out = "SECTION=HEADER" + eol;
    for (const QByteArray& line : header.isEmpty() ? WebHeaderLines(pool) : header) out += line + eol;
    out += "SECTION=DATA" + eol;
    for (const QByteArray& r : records) out += r + eol;
    return out;
}

// An entry receipt page carrying one record.
inline QByteArray WebReceipt(const Pool& pool, const QByteArray& record, const QByteArray& eol = "\r\n") {
    QByteArray out = "<html>" + eol + "<!-- WEB PICK DATA" + eol + "SECTION=HEADER" + eol;
    for (const QByteArray& line : WebHeaderLines(pool)) out += line + eol;
    out += "SECTION=DATA" + eol + record + eol + "END OF PICK DATA -->" + eol + "<head><title>Receipt</title></head>" +
           eol + "<body>Thank you</body></html>" + eol;
    return out;
}

// The e-mail layout of one entry: key=value items in the e-mail's order, blanks between them.
inline QString WebEmailText(const Pool& pool, const WebEntry& entry) {
    const QList<QByteArray> header = WebHeaderLines(pool);
    const auto value = [&](const QByteArray& key) {
        for (const QByteArray& l : header)
            if (l.startsWith(key + "=")) return l;
        return QByteArray();
    };
    QByteArray out = "SECTION=HEADER ";
    for (const char* k : {"TITLE", "VERSION", "QUADRANT1", "QUADRANT2", "QUADRANT3", "QUADRANT4", "INCLUDETIES",
                          "PLAYERIDLAB"})
        out += value(k) + " ";
    for (int n = 1; n <= 5; ++n)
        for (const char* kind : {"LAB", "INC", "REQ"}) out += value("PLAYERINFO" + QByteArray::number(n) + kind) + " ";
    out += value("POOLSIZE") + " " + value("POOLTYPE") + " " + value("TEAMSIZE") + " SECTION=DATA ";
    QByteArray record = WebRecordLine(pool.Setup.PoolSize, entry);
    for (const char* key : {",PLAYERINFO", ",G", ",TIEBREAKER", ",PLAYERCOMMENT", ",TIMESTAMP"})
        record.replace(key, QByteArray(key).replace(',', ' '));
    out += record;
    return QString::fromLatin1(out + " ---");
}

// What the e-mail of the entry rebuilds to (email.dat without its final line end).
inline QString WebEmailDat(const Pool& pool, const WebEntry& entry) {
    QString out = "SECTION=HEADER\r\n";
    QStringList order = {"TITLE", "VERSION", "QUADRANT1", "QUADRANT2", "QUADRANT3", "QUADRANT4", "INCLUDETIES",
                         "PLAYERIDLAB"};
    for (int n = 1; n <= 5; ++n)
        for (const char* kind : {"LAB", "INC", "REQ"}) order << "PLAYERINFO" + QString::number(n) + kind;
    order << "POOLSIZE" << "POOLTYPE" << "TEAMSIZE";
    const QList<QByteArray> header = WebHeaderLines(pool);
    for (const QString& k : order)
        for (const QByteArray& l : header)
            if (l.startsWith(k.toLatin1() + "=")) out += QString::fromLatin1(l) + "\r\n";
    return out + "SECTION=DATA\r\n" + QString::fromLatin1(WebRecordLine(pool.Setup.PoolSize, entry)) + ",";
}

}  // namespace kv::test
