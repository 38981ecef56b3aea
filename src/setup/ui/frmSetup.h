#pragma once

#include <QDialog>
#include <QTimer>

#include "setup/TemplateList.h"
#include "setup/TournamentSetup.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv {

struct AppContext;

// The Tournament Setup window: the template tree of the template file, the selected template's
// description and the number of teams. Ok switches the pool to the choice (TournamentSetupOk).
class frmSetup : public QDialog {
    Q_OBJECT
public:
    frmSetup(AppContext& ctx, SetupBoardHooks hooks, QWidget* parent = nullptr);

    // The node key of a template node ("I1", "I2", ...); "" for a folder.
    static QString NodeKey(const QTreeWidgetItem* node);
    QTreeWidgetItem* NodeWithKey(const QString& key) const;
    void NodeClick(QTreeWidgetItem* node);
    void Ok();

    // The lock check, run once right after the window is shown.
    QTimer AfterLoad;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadTemplateTree();
    void SelectCurrentTemplate();
    void RunAfterLoad();
    const TemplateListEntry* SelectedEntry() const;
    // The size box and its note "(between 2 and 64)" are usable together, for the custom template.
    void EnableSizeBox(bool enabled);

    AppContext& ctx_;
    SetupBoardHooks hooks_;
    TemplateList list_;
    QString teamEntryStatus_;
    bool locked_ = false;
    QTreeWidget* TourneyTree;
    QPlainTextEdit* TXT_Description;
    QLineEdit* TXT_TourneySize;
    QLabel* sizeNote_;
    QLabel* LAB_Version;
    QPushButton* BUT_Ok;
};

}  // namespace kv
