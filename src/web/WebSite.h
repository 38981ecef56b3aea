#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "board/CustomSites.h"

namespace kv {

struct AppContext;
class Internet;
class ReportEngine;
struct Pool;

// The home page's name by the pool's choice: 1 "index", 2 "home", anything else "default".
QString HomePageName(int choice);

// The site's menu bar, (address, caption) in order: Home; Rules, Prizes and News when the
// package holds their report and their text is not blank; Reports; Contact Us (a mail link)
// when the pool has a contact address. readText gives the text of "RU", "PZ" or "NW".
std::vector<std::pair<QString, QString>> BuildSiteMenu(const Pool& pool, const QString& homePageName,
                                                       const std::function<QString(const QString& code)>& readText);

// The message that refuses a page usage, or "" when it is taken (a number from 1 to 100; it is
// stored rounded to a whole one).
QString SiteUsageProblem(const QString& text);

// The pool's web site: the report package's pages, a home page and the menu bar across the top
// of every page, in the "website" folder of the report folder.
class WebSite {
public:
    WebSite(AppContext& ctx, ReportEngine& engine, Internet& net);

    // The organiser's own links, which the home page lists.
    std::function<std::vector<CustomSite>()> customSites;

    // Tools > Build Web Site...: showWindow shows the "Build Web Site" window (its Build Site
    // sets the run's SiteRun to -1); then the site is built under the working window, offered
    // for upload and shown.
    void BuildWebSite(const std::function<void()>& showWindow);

    // Runs inside the working window: the menu, then the report package with the site flag set;
    // the home page comes last (report "WS").
    void GenerateWebSite();

    // The writer of report "WS".
    void WriteHomePage(ReportEngine& engine);

    const QString& HomePage() const { return homePageName_; }

private:
    AppContext& ctx_;
    ReportEngine& engine_;
    Internet& net_;
    QString homePageName_ = QStringLiteral("default");
};

}  // namespace kv
