#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Interface;

inline constexpr int kMaxCustomSites = 20;
inline constexpr int kCustomSiteNameWidth = 25;
inline constexpr int kCustomSiteUrlWidth = 200;
inline const QString kWebSitesFileName = QStringLiteral("WEBSITES.DAT");

// One link of the Web menu: a name (at most 25 characters) and an address (at most 200), both
// kept right-trimmed.
struct CustomSite {
    QString name;
    QString url;
    bool operator==(const CustomSite&) const = default;
};

// The sites of a WEBSITES.DAT text: one per non-blank line, the name from characters 1-25 and
// the address from 26-225, both right-trimmed; at most 20 (tooMany tells that more were there).
std::vector<CustomSite> ParseCustomSites(QByteArrayView bytes, bool* tooMany = nullptr);
// The file's text: one line of exactly 225 characters and CR LF per site; nothing when a name or
// address has a character the file's code page lacks.
std::optional<QByteArray> FormatCustomSites(const std::vector<CustomSite>& sites);

// The custom web sites: read once at start-up, edited in memory, written back once at exit.
class CustomSites {
public:
    int CustomSiteCount() const { return static_cast<int>(sites_.size()); }
    // Site n, 1 to CustomSiteCount.
    const CustomSite& Site(int n) const { return sites_.at(static_cast<std::size_t>(n - 1)); }
    QString CustomSiteName(int n) const { return Site(n).name; }
    QString CustomSiteURL(int n) const { return Site(n).url; }

    // Adds a site at the end; false when there are already 20.
    bool Add(const QString& name, const QString& url);
    // Changes site n; false when there is no such site.
    bool Update(int n, const QString& name, const QString& url);
    // Removes site n; the later sites move one place down.
    bool Remove(int n);
    void Clear() { sites_.clear(); }

    // The file in the per-user data folder, seeded from a shipped copy when there is one.
    static QString FilePath();

    // Reads the file (created empty when missing). Blank lines are skipped; beyond 20 sites the
    // rest is left unread after a message. A failure is reported and leaves the list empty.
    bool ReadCustomSites(Interface& iface, const QString& path = FilePath());
    // Rewrites the file, one line of 225 characters (name, then address, blank padded) per site.
    bool WriteCustomSites(Interface& iface, const QString& path = FilePath()) const;

    const std::vector<CustomSite>& All() const { return sites_; }

private:
    std::vector<CustomSite> sites_;
};

}  // namespace kv
