#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kv {

struct AppContext;

// "Build Web Site": the home page's options. Build Site checks the page usage, stores the
// options (the pool changed only when one did) and marks the run as a site build.
class frmWebSite : public QDialog {
    Q_OBJECT
public:
    explicit frmWebSite(AppContext& ctx, QWidget* parent = nullptr);

    QComboBox* lstWebSiteHome;
    QLineEdit* TXT_WebSiteUsage;
    QCheckBox* CB_IncludeMenu;
    QCheckBox* CB_IncludeNews;
    QCheckBox* CB_IncludeTopPlayers;
    QCheckBox* CB_IncludeRules;
    QCheckBox* CB_IncludePrizes;
    QCheckBox* CB_IncludeReports;
    QCheckBox* CB_CustomSites;
    QPushButton* BUT_Ok;
    QPushButton* BUT_Cancel;
    QPushButton* BUT_Help;

private:
    void LoadSiteOptions();
    void BuildSiteClicked();
    // The check boxes in the stored order of the site parts.
    std::array<QCheckBox*, 7> Parts() const;

    AppContext& ctx_;
    bool loading_ = false;
    bool changed_ = false;
};

}  // namespace kv
