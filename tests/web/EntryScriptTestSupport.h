/*
 * Builds and runs posts against the generated Perl entry script. TestValues gives a pool's
 * settings and RandomBracket draws picks that agree with its results. ValidPost turns both into
 * the ordered field list the entry page would send, and ExpectedRecord derives the record line the
 * script should write for that post. StartCgi launches the script with a CGI environment and the
 * encoded body. FinishCgi, which must follow each StartCgi, waits, splits the reply into header
 * and page, and deletes the process.
 */
#pragma once

// Shared by the entry script tests: the values of a small test pool, a post built the way the
// generated entry page posts it, and the Perl script run as a CGI program.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <array>
#include <random>

#include "core/Cp1252.h"
#include "web/EntryScripts.h"

namespace kv::test {

// Pool sizes in teams; a pool's first game is 65 - size, so 64 starts at game 1 and 2 at game 63.
inline constexpr int kEntrySizes[] = {64, 32, 16, 8, 4, 2};

// The two games that feed game g (33 to 63).
inline std::pair<int, int> Feeders(int g) {
    // Second-round games 33..48 take consecutive first-round pairs: g=33 gets 1 and 2, g=48 gets
    // 31 and 32; each later round repeats the pattern on the round before.
    if (g <= 48) return {2 * (g - 33) + 1, 2 * (g - 33) + 2};
    if (g <= 56) return {2 * (g - 49) + 33, 2 * (g - 49) + 34};
    if (g <= 60) return {2 * (g - 57) + 49, 2 * (g - 57) + 50};
    if (g == 61) return {57, 58};
    if (g == 62) return {59, 60};
    return {61, 62};
}

// Region 0..3, from the number of games each region has per round: 8, then 4, then 2, then 1. For
// example g=9 is region 1. Only called for games up to 60.
inline int RegionOfGame(int g) {
    if (g <= 32) return (g - 1) / 8;
    if (g <= 48) return (g - 33) / 4;
    if (g <= 56) return (g - 49) / 2;
    return g - 57;
}

// Results in which the upper team of every game wins: what the games before a small pool's first
// game hold.
inline std::array<int, 63> UpperTeamsWin() {
    std::array<int, 63> r{};
    for (int g = 1; g <= 63; ++g) {
        // A first-round code is the region-relative slot of the upper team (g=9 gives 0). Later
        // games through 60 copy their first feeder's code, and games 61..63 hold 0, which
        // RandomBracket reads as the first feeder's winner.
        if (g <= 32) r[g - 1] = 2 * ((g - 1) % 8);
        else if (g <= 60) r[g - 1] = r[Feeders(g).first - 1];
        else r[g - 1] = 0;
    }
    return r;
}

// validNumber is the check number the post's VALID must carry; only field 1 (E-Mail) is required.
inline EntryScriptValues TestValues(int poolSize) {
    EntryScriptValues v;
    v.perlLine = "#!/usr/bin/perl";
    v.validNumber = "48213";
    v.dataFile = "picks.kvw";
    v.poolSize = poolSize;
    v.rowSpans = EntryRowSpans(poolSize);
    v.results = UpperTeamsWin();
    v.poolType = "1";
    v.teamSize = QString::number(poolSize);
    v.regions = {"East", "West", "South", "Midwest"};
    v.includeTies = true;
    v.allowComments = true;
    v.playerIdLabel = "Name";
    v.infoLabels = {"E-Mail", "Phone", "Office", "Paid", "Rookie"};
    v.infoIncluded = {true, true, true, false, false};
    v.infoRequired = {true, false, false, false, false};
    return v;
}

// Slot 0 gives "Team01" and slot 63 gives "Team64", the names ValidPost posts as TEAM1..TEAM64.
inline QString TeamName(int slotIndex) { return QStringLiteral("Team%1").arg(slotIndex + 1, 2, 10, QLatin1Char('0')); }

// A bracket as slot indexes: winner[g] the picked team of game g (-1 none), pick[g] the value.
struct EntryBracket {
    // Indexed by game number 1..63, so index 0 is unused. A pick of 64 means no pick and is posted
    // as such.
    std::array<int, 64> winner{};
    std::array<int, 64> pick{};
};

// The pool's winners of the games before its first game come from its results.
inline EntryBracket RandomBracket(const EntryScriptValues& v, std::mt19937& rng, int noPickOneIn = 0) {
    EntryBracket b;
    b.winner.fill(-1);
    b.pick.fill(64);
    // For a pool of 8, first is 57, so games 1..56 are filled from the results.
    const int first = 65 - v.poolSize;
    for (int g = 1; g < first; ++g) {
        const int code = v.results[g - 1];
        // The winner's slot is 16 * region + code, and a code of 16 or more leaves the game
        // undecided. Example: g=9 with code 0 gives slot 16, the first team of game 9.
        if (g <= 60) b.winner[g] = code >= 16 ? -1 : 16 * RegionOfGame(g) + code;
        else b.winner[g] = code == 0 ? b.winner[Feeders(g).first] : b.winner[Feeders(g).second];
    }
    for (int g = first; g <= 63; ++g) {
        std::vector<int> teams;
        if (g <= 32) {
            teams = {2 * g - 2, 2 * g - 1};
        } else {
            for (int f : {Feeders(g).first, Feeders(g).second})
                if (b.winner[f] >= 0) teams.push_back(b.winner[f]);
        }
        // A game is skipped when no feeder has a winner, or one time in noPickOneIn. Its winner
        // stays -1 and its pick stays 64, so later games get fewer candidates. The skip draw uses
        // rng only when noPickOneIn > 0, so a seed gives the same brackets either way.
        if (teams.empty() || (noPickOneIn > 0 && rng() % noPickOneIn == 0)) continue;
        b.winner[g] = teams[rng() % teams.size()];
        b.pick[g] = b.winner[g];
    }
    return b;
}

// A post of the generated entry page, in field order; duplicates allowed.
struct EntryPost {
    // Kept in order of insertion; tests append directly to post a name twice.
    QList<QPair<QByteArray, QByteArray>> fields;

    // Replaces the first field of that name, or appends it; later duplicates stay as they are.
    void Set(const QByteArray& name, const QByteArray& value) {
        for (auto& f : fields)
            if (f.first == name) {
                f.second = value;
                return;
            }
        fields.append({name, value});
    }
    // Returns the first match, or an empty array when the name is absent.
    QByteArray Get(const QByteArray& name) const {
        for (const auto& f : fields)
            if (f.first == name) return f.second;
        return {};
    }
    // Names are fully percent-encoded; values keep spaces, which then become '+'. For example
    // "Doe, Pat" is sent as "Doe%2C+Pat".
    QByteArray Body() const {
        QByteArray body;
        for (const auto& f : fields) {
            if (!body.isEmpty()) body += '&';
            // Byte by byte, as a browser sends the page's Windows-1252 text.
            body += f.first.toPercentEncoding() + '=' + f.second.toPercentEncoding(" ").replace(' ', '+');
        }
        return body;
    }
};

inline EntryPost ValidPost(const EntryScriptValues& v, const EntryBracket& b, const QByteArray& style = "S") {
    EntryPost p;
    const auto set = [&p](const QByteArray& n, const QByteArray& value) { p.Set(n, value); };
    set("VALID", v.validNumber.toLatin1());
    set("VERSION", "2002");
    set("POOLSIZE", QByteArray::number(v.poolSize));
    set("POOLTYPE", "1");
    set("PLAYERIDLAB", "Name");
    set("INCLUDETIES", "Y");
    set("TITLE", "Tournament Entry");
    set("TOURNEYNAME", "Office Pool 2026");
    set("INSTRUCTIONS1", "Pick every game.");
    set("INSTRUCTIONS2", "Good luck!");
    // All twelve style fields get the same rule text.
    for (const char* s : {"TITLESTYLE", "SUBTITLESTYLE", "HEADINGSTYLE", "DATAODDSTYLE", "DATAEVENSTYLE",
                          "INSTRUCTIONSSTYLE", "TIEBREAKSTYLE", "SCORINGSTYLE", "COMMENTSSTYLE", "PLAYERHEADINGSTYLE",
                          "PLAYERDATASTYLE", "FOOTERSTYLE"})
        set(s, ".title {FONT-SIZE: 14pt;COLOR: #000080;FONT-FAMILY: 'Arial';FONT-WEIGHT: bold;TEXT-ALIGN: center;}");
    set("TIEBREAKSFLAG", "Tie Breakers:");
    set("TIEBREAK1", "1. Final score");
    set("TIEBREAK2", "");
    set("TIEBREAK3", "");
    set("SCORINGFLAG", "Scoring:");
    set("SCORINGTYPE1", "1-2-4-8-16-32");
    set("SCORINGTYPE2", "");
    set("SCORINGTYPE3", "");
    set("COMMENTS", "Y");
    set("COMMENTS1", "Entries close Thursday.");
    set("COMMENTS2", "");
    set("COMMENTS3", "");
    set("BACKGROUNDCOLOR", "#FFFFFF");
    set("BACKGROUNDIMAGE", "");
    set("HORIZLINE", "Y");
    set("HORIZLINESIZE", "2");
    set("HORIZLINECOLOR", "#000080");
    set("BORDERSIZE", "1");
    set("CELLPADDING", "2");
    set("CELLSPACING", "0");
    set("BRACKETSTYLE", style);
    set("PRINTREGIONS", "Y");
    for (int r = 1; r <= 6; ++r) set("ROUND" + QByteArray::number(r) + "NAME", "Round " + QByteArray::number(r));
    set("CHAMPIONNAME", "Champion");
    for (int q = 1; q <= 4; ++q) set("QUADRANT" + QByteArray::number(q) + "CENTER", v.regions[q - 1].toLatin1());
    for (int n = 1; n <= 32; ++n) set("VERSUS" + QByteArray::number(n), "Versus" + QByteArray::number(n));
    for (int s = 0; s < 64; ++s) set("TEAM" + QByteArray::number(s + 1), TeamName(s).toLatin1());
    set("PLAYERID", "Pat Doe");
    set("PLAYERINFO1", "pat@example.com");
    set("PLAYERINFO2", "555-0101");
    set("PLAYERINFO3", "");
    set("PLAYERINFO4", "");
    set("PLAYERINFO5", "");
    // A field the page leaves out goes as the page's hidden field posts it.
    for (int n = 1; n <= 5; ++n)
        if (!v.infoIncluded[static_cast<std::size_t>(n - 1)])
            set("PLAYERINFO" + QByteArray::number(n), n <= 3 ? "" : "D");
    // Every game is posted, including those before the pool's first game.
    for (int g = 1; g <= 63; ++g) set("PICK" + QByteArray::number(g), QByteArray::number(b.pick[g]));
    set("TIEBREAKER", "141");
    set("PLAYERCOMMENT", "Go team");
    set("FOOTER", "Thanks for playing");
    return p;
}

// The record line the script must write for a post, up to and including ",TIMESTAMP=".
inline QByteArray ExpectedRecord(const EntryScriptValues& v, const EntryPost& p) {
    // The player ID and fields 1..3 are cut to 50 bytes, fields 4..5 to 1. Picks are renumbered
    // from G1. For a pool of 8, G1..G7 come from PICK57..PICK63, and toInt turns a posted "064"
    // into 64.
    QByteArray r = "PLAYERID=" + p.Get("PLAYERID").left(50);
    for (int n = 1; n <= 3; ++n)
        r += ",PLAYERINFO" + QByteArray::number(n) + "=" + p.Get("PLAYERINFO" + QByteArray::number(n)).left(50);
    for (int n = 4; n <= 5; ++n)
        r += ",PLAYERINFO" + QByteArray::number(n) + "=" + p.Get("PLAYERINFO" + QByteArray::number(n)).left(1);
    for (int k = 1; k < v.poolSize; ++k)
        r += ",G" + QByteArray::number(k) + "=" +
             QByteArray::number(p.Get("PICK" + QByteArray::number(64 - v.poolSize + k)).toInt());
    // When comments are not allowed, the record keeps an empty PLAYERCOMMENT.
    r += ",TIEBREAKER=" + p.Get("TIEBREAKER") + ",PLAYERCOMMENT=" + (v.allowComments ? p.Get("PLAYERCOMMENT") : QByteArray()) +
         ",TIMESTAMP=";
    return r;
}

struct CgiReply {
    // Stays -1 when the script did not exit normally.
    int exitCode = -1;
    QByteArray header;
    QByteArray page;
};

inline QProcess* StartCgi(const QString& script, const QByteArray& body, const QByteArray& type,
                          const QByteArray& length) {
    // The caller owns the process until FinishCgi deletes it. The environment starts empty, so the
    // script sees only PATH and the CGI variables.
    auto* p = new QProcess;
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("REQUEST_METHOD", "POST");
    env.insert("GATEWAY_INTERFACE", "CGI/1.1");
    env.insert("CONTENT_TYPE", QString::fromLatin1(type));
    // Length is passed apart from the body, so a post can claim a size other than its own.
    env.insert("CONTENT_LENGTH", QString::fromLatin1(length));
    p->setProcessEnvironment(env);
    // Started as a web server starts it: the file as written, run by its first line.
    p->start(script, {});
    p->write(body);
    // Closing the channel gives the script end of input after the body.
    p->closeWriteChannel();
    return p;
}

inline CgiReply FinishCgi(QProcess* p) {
    CgiReply r;
    p->waitForFinished(kPatienceMs);
    r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    const QByteArray out = p->readAllStandardOutput();
    // The header ends at the first blank line. Without one, end is -1: left(-1) returns the whole
    // output as the header and the page stays empty.
    const qsizetype end = out.indexOf("\r\n\r\n");
    r.header = out.left(end);
    r.page = end < 0 ? QByteArray() : out.mid(end + 4);
    delete p;
    return r;
}

inline CgiReply RunCgi(const QString& script, const QByteArray& body,
                       const QByteArray& type = "application/x-www-form-urlencoded", QByteArray length = {}) {
    // Only a null length is replaced by the body size; tests pass a length to send a different
    // one.
    if (length.isNull()) length = QByteArray::number(body.size());
    return FinishCgi(StartCgi(script, body, type, length));
}

}  // namespace kv::test
