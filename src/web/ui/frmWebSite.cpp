/*
 * Shows the web site options held in the pool's setup record and writes them back when Build Site
 * is pressed. The constructor builds the widgets and layout, then LoadSiteOptions fills them; only
 * after that do the handlers connect that set changed_ on a typed usage or a clicked box.
 * BuildSiteClicked checks the usage text and then stores the home page index, the usage and the
 * seven part flags. It marks the pool changed only when changed_ ended up set, then accepts. Parts
 * gives one order that both loading and storing use.
 */
#include "web/ui/frmWebSite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/NumericText.h"
#include "core/ui/HelpKey.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"
#include "web/WebSite.h"

namespace kv {

namespace {

// The parent decides where the box lives: the six content boxes go into the group box, while the
// menu box sits directly in the dialog.
QCheckBox* Check(const char* name, const char* caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

}  // namespace

frmWebSite::frmWebSite(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmWebSite");
    SetWindowHelpTopic(this, ctx.iface, help::BuildWebSite);
    setWindowTitle("Build Web Site");
    lstWebSiteHome = new QComboBox(this);
    lstWebSiteHome->setObjectName("lstWebSiteHome");
    TXT_WebSiteUsage = new QLineEdit(this);
    GiveBoxVoice(TXT_WebSiteUsage, ctx.iface);
    TXT_WebSiteUsage->setObjectName("TXT_WebSiteUsage");
    // At most three characters, enough for a percentage such as "100" beside the "%" label.
    TXT_WebSiteUsage->setMaxLength(3);
    SelectTextOnFocus(TXT_WebSiteUsage);
    CB_IncludeMenu = Check("CB_IncludeMenu", "Include Menu", this);
    auto* content = new QGroupBox("Page Content", this);
    CB_IncludeNews = Check("CB_IncludeNews", "Tournament News", content);
    CB_IncludeTopPlayers = Check("CB_IncludeTopPlayers", "Top Players", content);
    CB_IncludeRules = Check("CB_IncludeRules", "Tournament Rules", content);
    CB_IncludePrizes = Check("CB_IncludePrizes", "Tournament Prizes", content);
    CB_IncludeReports = Check("CB_IncludeReports", "Report Links", content);
    CB_CustomSites = Check("CB_CustomSites", "Custom Site Links", content);
    BUT_Ok = new QPushButton("Build Site...", this);
    BUT_Ok->setObjectName("BUT_Ok");
    BUT_Ok->setDefault(true);
    BUT_Cancel = new QPushButton("&Cancel", this);
    BUT_Cancel->setObjectName("BUT_Cancel");
    BUT_Help = new QPushButton("&Help", this);
    BUT_Help->setObjectName("BUT_Help");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Home Page:", this));
    top->addWidget(lstWebSiteHome);
    top->addWidget(new QLabel("Page Usage:", this));
    top->addWidget(TXT_WebSiteUsage);
    top->addWidget(new QLabel("%", this));
    auto* inner = new QVBoxLayout(content);
    for (QCheckBox* c : {CB_IncludeNews, CB_IncludeTopPlayers, CB_IncludeRules, CB_IncludePrizes, CB_IncludeReports,
                         CB_CustomSites})
        inner->addWidget(c);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BUT_Ok);
    buttons->addWidget(BUT_Cancel);
    buttons->addWidget(BUT_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(CB_IncludeMenu);
    layout->addWidget(content);
    layout->addLayout(buttons);

    // Runs before the change handlers are connected and with loading_ set, so filling the boxes
    // from the setup record leaves changed_ false.
    LoadSiteOptions();
    connect(TXT_WebSiteUsage, &QLineEdit::textChanged, this, [this] {
        if (!loading_) changed_ = true;
    });
    for (QCheckBox* c : Parts()) {
        // Qt's clicked fires only on user action, not on setChecked, so only a real click counts
        // as a change.
        connect(c, &QCheckBox::clicked, this, [this] {
            if (!loading_) changed_ = true;
        });
    }
    connect(BUT_Ok, &QPushButton::clicked, this, [this] { BuildSiteClicked(); });
    connect(BUT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BUT_Help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
}

// Index i pairs with WebSiteParts[i], which is not the on-screen order; the menu box is index 6.
// Reordering this list would swap which stored flag each box reads and writes.
std::array<QCheckBox*, 7> frmWebSite::Parts() const {
    return {CB_IncludeNews,  CB_IncludeRules,   CB_IncludePrizes, CB_IncludeTopPlayers,
            CB_CustomSites, CB_IncludeReports, CB_IncludeMenu};
}

void frmWebSite::LoadSiteOptions() {
    loading_ = true;
    const SetupRecord& s = ctx_.pool.Setup;
    lstWebSiteHome->addItems({"Default", "Index", "Home"});
    // A stored value outside 0..2, for example 5, falls back to index 0, "Default".
    lstWebSiteHome->setCurrentIndex(s.WebSiteHome >= 0 && s.WebSiteHome <= 2 ? s.WebSiteHome : 0);
    TXT_WebSiteUsage->setText(QString::number(s.WebSiteUsage));
    const auto parts = Parts();
    // Only a flag equal to "Y" checks its box; any other value leaves it unchecked.
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i]->setChecked(s.WebSiteParts[i].Is("Y"));
    loading_ = false;
    changed_ = false;
}

void frmWebSite::BuildSiteClicked() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    const QString problem = SiteUsageProblem(TXT_WebSiteUsage->text());
    // On a bad usage value, the pointer is restored before the message, and the text is selected
    // so the user can retype it; nothing is stored.
    if (!problem.isEmpty()) {
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.ShowMessage(problem);
        TXT_WebSiteUsage->setFocus();
        TXT_WebSiteUsage->selectAll();
        return;
    }
    SetupRecord& s = ctx_.pool.Setup;
    // The combo box has no change handler, so a new home page is detected here by comparing with
    // the stored value.
    if (lstWebSiteHome->currentIndex() != s.WebSiteHome) changed_ = true;
    s.WebSiteHome = static_cast<int16_t>(lstWebSiteHome->currentIndex());
    // If the text does not parse, the previous usage is kept.
    s.WebSiteUsage = NumberBoxValue(TXT_WebSiteUsage->text()).value_or(s.WebSiteUsage);
    const auto parts = Parts();
    for (std::size_t i = 0; i < parts.size(); ++i) s.WebSiteParts[i].SetFlag(parts[i]->isChecked());
    // This only ever sets PoolChanged; an unchanged dialog leaves the flag as it was.
    if (changed_) ctx_.pool.PoolChanged = true;
    ctx_.report.SiteRun = -1;
    accept();
}

}  // namespace kv
