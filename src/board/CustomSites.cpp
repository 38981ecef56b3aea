/*
 * Reads, edits and writes the list of custom web sites, which is stored as fixed-width
 * Windows-1252 lines. ParseCustomSites and FormatCustomSites turn the file's bytes into sites and
 * back. Clean cuts every name and URL to its width, whether it comes from the file or from Add and
 * Update. CustomSites keeps the list, with 1-based numbering for editing, and reports read and
 * write failures through the interface.
 */
#include "board/CustomSites.h"

#include <QDir>
#include <QFileInfo>

#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "platform/DataFolders.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

CustomSite Clean(const QString& name, const QString& url) {
    // Trailing white space is dropped before the cut, so the width counts only real text. It is
    // dropped again after the cut, because cutting can leave spaces at the new end.
    return CustomSite{WithoutTrailingWhiteSpace(WithoutTrailingWhiteSpace(name).left(kCustomSiteNameWidth)),
                      WithoutTrailingWhiteSpace(WithoutTrailingWhiteSpace(url).left(kCustomSiteUrlWidth))};
}

}  // namespace

std::vector<CustomSite> ParseCustomSites(QByteArrayView bytes, bool* tooMany) {
    std::vector<CustomSite> sites;
    if (tooMany) *tooMany = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // A last line with no newline runs to the end of the bytes. A final newline ends the loop
        // because start then equals the size.
        if (end < 0) end = bytes.size();
        QByteArrayView raw = bytes.sliced(start, end - start);
        start = end + 1;
        while (raw.endsWith('\r')) raw.chop(1);
        const QString line = FromCp1252(raw);
        if (WithoutTrailingWhiteSpace(line).isEmpty()) continue;
        // The limit is checked before the line is cleaned. Any further non-blank line sets
        // tooMany, even one that would clean to an empty site.
        if (static_cast<int>(sites.size()) == kMaxCustomSites) {
            if (tooMany) *tooMany = true;
            break;
        }
        // The name is the first kCustomSiteNameWidth characters. The URL is the
        // kCustomSiteUrlWidth characters after them.
        const CustomSite site = Clean(line.left(kCustomSiteNameWidth), line.mid(kCustomSiteNameWidth, kCustomSiteUrlWidth));
        // Text only beyond the 225 characters read gives no site at all.
        if (site.name.isEmpty() && site.url.isEmpty()) continue;
        sites.push_back(site);
    }
    return sites;
}

std::optional<QByteArray> FormatCustomSites(const std::vector<CustomSite>& sites) {
    QByteArray out;
    for (const CustomSite& site : sites) {
        const std::optional<QByteArray> nameBytes = ToCp1252(site.name);
        const std::optional<QByteArray> urlBytes = ToCp1252(site.url);
        // One name or URL that Windows-1252 cannot encode fails the whole list, so a partial file
        // is never produced.
        if (!nameBytes || !urlBytes) return std::nullopt;
        const QByteArray name = nameBytes->left(kCustomSiteNameWidth);
        const QByteArray url = urlBytes->left(kCustomSiteUrlWidth);
        // Both fields are cut by encoded bytes and padded with spaces to their widths, so every
        // line has the same length before its CRLF.
        out += name + QByteArray(kCustomSiteNameWidth - name.size(), ' ');
        out += url + QByteArray(kCustomSiteUrlWidth - url.size(), ' ');
        out += "\r\n";
    }
    return out;
}

bool CustomSites::Add(const QString& name, const QString& url) {
    // The limit is kMaxCustomSites, and a full list refuses the site and leaves the list
    // unchanged.
    if (CustomSiteCount() >= kMaxCustomSites) return false;
    sites_.push_back(Clean(name, url));
    return true;
}

bool CustomSites::Update(int n, const QString& name, const QString& url) {
    // Numbers run from 1 to the count. Anything outside that range leaves the list unchanged and
    // returns false.
    if (n < 1 || n > CustomSiteCount()) return false;
    sites_[static_cast<std::size_t>(n - 1)] = Clean(name, url);
    return true;
}

bool CustomSites::Remove(int n) {
    if (n < 1 || n > CustomSiteCount()) return false;
    sites_.erase(sites_.begin() + (n - 1));
    return true;
}

QString CustomSites::FilePath() {
    const QString seeded = SeedUserFile(kWebSitesFileName);
    // The seeded file's path is used when SeedUserFile gives one. Otherwise the file name is
    // placed in the user data folder.
    return seeded.isEmpty() ? UserDataDir() + kWebSitesFileName : seeded;
}

bool CustomSites::ReadCustomSites(Interface& iface, const QString& path) {
    // Clearing first, and again on failure, means a failed read never leaves sites from an earlier
    // read.
    sites_.clear();
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    auto fail = [&](const QString& tail) {
        sites_.clear();
        iface.ShowMessage("The custom web sites file (" + fullPath +
                          ") could not be read or you do not have appropriate permissions to access this file." + tail);
        return false;
    };
    // Twenty sites take a few kilobytes; more than this is only ever read in part.
    constexpr qint64 kReadAtMost = 1 << 20;
    const FileRead read = ReadRegularFile(path, kReadAtMost, Excess::Cut);
    switch (read.status) {
        case FileRead::Status::Ok:
            break;
        case FileRead::Status::Missing: {
            // A missing file is created empty, as a first start does.
            QString error;
            if (!WriteFileTelling(path, QByteArray(), &error)) return fail(error);
            // A missing file counts as a successful read with an empty list, once the empty file
            // has been written.
            return true;
        }
        default:
            // A FIFO or device under the file's name is refused unread: it would hang the start-up.
            return fail(FileErrorTail(read));
    }
    bool tooMany = false;
    sites_ = ParseCustomSites(read.bytes, &tooMany);
    if (tooMany) iface.ShowMessage("More than 20 custom web sites were found.  Only the first 20 will be loaded.");
    return true;
}

bool CustomSites::WriteCustomSites(Interface& iface, const QString& path) const {
    QString error;
    const std::optional<QByteArray> bytes = FormatCustomSites(sites_);
    if (!bytes) {
        QString all;
        for (const CustomSite& site : sites_) all += site.name + site.url;
        // When encoding fails, the error tail is built from all names and URLs together, so it
        // shows every character that cannot be encoded.
        error = "\n\n" + OutsideCp1252Text(all);
    } else if (WriteFileTelling(path, *bytes, &error)) {
        return true;
    }
    // This message names only the file name, whereas a read failure shows the full native path.
    iface.ShowMessage("The custom web sites file (" + kWebSitesFileName +
                      ") could not be written to or you do not have appropriate permissions to access this file." +
                      error);
    return false;
}

}  // namespace kv
