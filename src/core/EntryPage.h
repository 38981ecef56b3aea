#pragma once

#include <QString>
#include <array>
#include <optional>

namespace kv {

struct Pool;

// The most characters a player's comment to the organiser may have: the entry page refuses a
// longer one before it posts, and the entry scripts refuse it too.
inline constexpr int kEntryCommentLimit = 255;
// The character set of the entry page, of what its form posts and of the data file the entry
// scripts write: the pool file's code page.
inline constexpr const char* kEntryCharset = "windows-1252";
// The entry page's sign of the character set its form was sent in: a hidden field holding the
// letter e-acute, which comes as the byte E9 from a form sent in the page's code page and as
// C3 A9 from a client that sent it in UTF-8. The entry scripts read the whole post by it; a post
// without it (a page generated before, a post made by hand) is read in the page's code page. The
// header of the data file the scripts write holds the same field, so that the loader, which
// reads a file in one character set as a whole, never takes a file of the code page for UTF-8.
inline constexpr const char* kEntryCharsetSignField = "CHARSETSIGN";
inline constexpr char16_t kEntryCharsetSign = 0x00E9;

// The Deploy via Web wizard's choices for the pick-entry page and the entry scripts. The wizard
// fills the one instance (AppContext::entryPage) just before it has the page and the scripts
// written; the page writers, the report package and the script writers read it.
struct EntryPageOptions {
    QString WebFolder;
    // "S" Simple, "B" Basic, "A" Advanced (the pool's own Perl or ASP entry script).
    QString WebMethod = QStringLiteral("S");
    std::array<int, 5> IncludeInfo{};  // player information fields 1-5 on the page (1 = yes)
    std::array<int, 5> RequireInfo{};  // fields 1-5 required (1 = yes)
    int AllowComments = 0;             // 1: the player may send a message with the entry
    QString CommentsBefore;            // shown in the page header
    QString CommentsAfter;             // posted to the receipt page
    QString SendTo;                    // the organiser's address (50 characters)
    int PoolID = 0;                    // 0 when blank
    QString WebReceiptMode = QStringLiteral("F");  // "F" all entries in one file, "M" by e-mail
    int PlayerCopy = 0;                // 1: the player gets a copy of the picks
    QString ScriptPath;                // Advanced: the script's folder on the web server
    QString ScriptFile;                // Advanced: the script's file name
    QString TeamSelection = QStringLiteral("D");  // "D" drop-down lists, "P" point-and-click
    // The check number the page posts as VALID when it must be another than the preferences' (the
    // one published with the pool's page, which the organiser kept); empty: the preferences' one.
    QString CheckNumber;

    bool Advanced() const { return WebMethod.trimmed() == QLatin1String("A"); }
    bool PointAndClick() const { return TeamSelection.trimmed() == QLatin1String("P"); }
};

// The service's FTP login as first installed; both can be replaced (the user name a preference,
// the password in the secret store).
inline constexpr const char* kServiceFtpDefaultUser = "dox_qr";
inline constexpr const char* kServiceFtpDefaultPassword = "dox_mirvel";
// The Send-To word that makes the entry page the hosted service's own, as first installed.
inline constexpr const char* kServiceSwitchWordDefault = "QUILP";

// The hosted entry service and the entry pages' check number: preferences of the per-user
// settings file ("Entry Service Address", "Entry Check Number", "Entry Service Switch Word"),
// none of them built into the program. The entry page and the entry scripts read them through
// the calls below.
struct EntryServiceSettings {
    // The service the Simple and Basic entry pages post to: https, or http on this machine's
    // loopback addresses. Empty: those pages are refused.
    QString Address;
    // The five-digit number the entry pages post as VALID and the entry scripts compare.
    QString CheckNumber;
    // The Send-To word that turns the entry page into the hosted service's generic page; the
    // Deploy via Web wizard lets it pass its address checks (empty: the variant is off).
    QString SwitchWord = kServiceSwitchWordDefault;
    // The service's own FTP login for the files posted to it ("Entry Service FTP Host", "Entry
    // Service FTP User"): its host as "host[:port]" (empty: the host of Address) and user. The
    // password is kept in the secret store under that host and user.
    QString FtpHost;
    QString FtpUser = kServiceFtpDefaultUser;
};

// The service address without trailing "/": https, or http on this machine's loopback
// addresses (tests). Empty or unusable: nullopt with the reason in *problem.
std::optional<QString> EntryServiceAddress(const EntryServiceSettings& settings, QString* problem = nullptr);

// The service's pick-entry script for a pool size: "/cgi-bin/pickentry2002_16.asp" ("" for a size
// no pool has).
QString EntryServicePath(int poolSize);

// Whether the page is the hosted service's generic page: the Send-To text, trimmed, equals the
// switch word of the settings. An empty switch word never matches (the variant is off).
bool IsHostedServicePage(const EntryServiceSettings& settings, const QString& sendTo);

// The five-digit number every entry page posts as VALID and the entry scripts compare. When the
// setting holds none, a random one is drawn and stored in the settings (*drawn set true): the
// caller saves the settings so that later pages and scripts carry the same number. It is no
// access check.
QString EnsureEntryCheckNumber(EntryServiceSettings& settings, bool* drawn = nullptr);
// Whether text is a usable check number (five digits).
bool IsEntryCheckNumber(const QString& text);

// The hosted service's common entry page of the pool's template (its round-by-round one when the
// pool is picked round by round). A template address without a scheme lies on the service:
// settings.Address + "/" + it. Empty when the template names none, or names a relative one while
// no usable service address is set.
QString EntryPageBase(const Pool& pool, const EntryServiceSettings& settings);

// That page's address for the pool with the query AdminEmail, PoolID (0 when blank), PlayerCopy
// (Y/N) and ReceiptMode (F/M), each value encoded. Empty when EntryPageBase is.
QString BuildEntryUrl(const Pool& pool, const EntryServiceSettings& settings, const QString& email,
                      const QString& poolId, bool playerCopy, bool oneFileReceipt);

// BuildEntryUrl with the pool's own Send-To address, pool ID, player-copy and receipt choices:
// the address the deployment mail, the package and the web site link to.
QString PoolEntryUrl(const Pool& pool, const EntryServiceSettings& settings);

}  // namespace kv
