/*
 * Adds or updates one custom web site, driven by the PlayerView that opens it. The tree's
 * SiteEditMode "A" means add. Any other mode updates the site at the tree's selected index, read
 * once at construction, and its name and URL prefill the boxes. Ok drops trailing white space and
 * requires both boxes, then writes through the tree's CustomSites and refreshes the tree node.
 * After an add it clicks the new node so that node becomes the tree's selection.
 */
#include "board/ui/frmSite.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "board/CustomSites.h"
#include "board/ui/PlayerView.h"
#include "core/AppContext.h"
#include "core/Interface.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/SelectOnFocus.h"

namespace kv {

frmSite::frmSite(AppContext& ctx, PlayerView& tree, QWidget* parent) : QDialog(parent), ctx_(ctx), tree_(tree) {
    setObjectName("frmSite");
    setModal(true);
    // Any mode other than "A" is treated as an update.
    const bool add = tree_.SiteEditMode == "A";
    setWindowTitle(add ? "New Web Site" : "Update Web Site");
    SetWindowHelpTopic(this, ctx.iface, help::CustomWebSite);

    name_ = new QLineEdit(this);
    name_->setObjectName("TXT_CustomWebSite");
    RestrictToField(name_, kCustomSiteNameWidth, ctx.iface);
    SelectTextOnFocus(name_);
    url_ = new QLineEdit(this);
    url_->setObjectName("TXT_CustomWebURL");
    RestrictToField(url_, kCustomSiteUrlWidth, ctx.iface);
    SelectTextOnFocus(url_);
    if (!add) {
        // If no site is selected (index below 1), the boxes stay empty and Ok stores nothing, but
        // still accepts.
        index_ = tree_.GetSelectedSiteIndex();
        if (index_ >= 1) {
            name_->setText(tree_.Sites().CustomSiteName(index_));
            url_->setText(tree_.Sites().CustomSiteURL(index_));
        }
    }

    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("BUT_Ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("BUT_Cancel");
    connect(ok, &QPushButton::clicked, this, &frmSite::Ok);
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("BUT_Help");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });

    auto* form = new QFormLayout;
    form->addRow("Name:", name_);
    form->addRow("URL:", url_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The width is fixed at 420 pixels; the height comes from the layout.
    resize(420, sizeHint().height());
}

void frmSite::Ok() {
    // Only trailing blanks go: a leading blank is part of what was typed.
    const QString name = WithoutTrailingWhiteSpace(name_->text());
    const QString url = WithoutTrailingWhiteSpace(url_->text());
    // The name is checked before the URL. Each failure focuses and selects its box and leaves the
    // dialog open.
    if (name.isEmpty()) {
        ctx_.iface.ShowMessage("A web site name must be entered.");
        name_->setFocus();
        name_->selectAll();
        return;
    }
    if (url.isEmpty()) {
        ctx_.iface.ShowMessage("A web site URL must be entered.");
        url_->setFocus();
        url_->selectAll();
        return;
    }
    CustomSites& sites = tree_.Sites();
    if (tree_.SiteEditMode == "A") {
        if (!sites.Add(name, url)) {
            // The tree refuses the 21st site before this window opens; keep the list whole anyway.
            reject();
            return;
        }
        // A new site is appended, so the count is its index: the third site gets n = 3 and node
        // key "W3".
        const int n = sites.CustomSiteCount();
        tree_.UpdateSiteNode("A", name, url, n);
        // The tree's stored mouse button is cleared before the programmatic click, so NodeClick
        // does not act on a button left from an earlier press.
        tree_.TreeMouseButton = 0;
        tree_.NodeClick(tree_.NodeWithKey("W" + QString::number(n)));
    } else if (index_ >= 1) {
        // The update goes to index_, the selection taken when the window opened.
        sites.Update(index_, name, url);
        tree_.UpdateSiteNode("U", name, url, index_);
    }
    accept();
}

}  // namespace kv
