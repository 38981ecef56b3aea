#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "board/ImportPool.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kv {

struct AppContext;

// The Import window over a checked import pool: the region matchups, the players to choose and
// Start Import.
class Import : public QDialog {
    Q_OBJECT
public:
    Import(AppContext& ctx, const QString& importFilePath, const ImportPoolInfo& info, QWidget* parent = nullptr);

    // Asks what to do with a player whose ID is (or is not) on file.
    DuplicateDialog duplicateDialog;
    // Lays the players into the tree once the import has stored them.
    std::function<void()> playersImported;

    int SelectedCount() const { return selected_; }

private:
    void FillRegionMatchups();
    void ShowImportSummary();
    void FillImportPlayerList();
    void SetSelected(int count);
    void StartImport();
    std::array<int, 4> Mapping() const;

    AppContext& ctx_;
    QString path_;
    ImportPoolInfo info_;
    QString regionWord_;
    int selected_ = 0;
    bool selectingAll_ = false;

    QGroupBox* Frame_Regions;
    std::array<QLabel*, 4> ExportRegion{};
    std::array<QComboBox*, 4> ImportRegion{};
    QGroupBox* LAB_Players;
    QLabel* LAB_ImportName;
    QLabel* LAB_ContactName;
    QLabel* LAB_CurrentPlayers;
    QLabel* LAB_PlayersToImport;
    QLabel* LAB_TotalPlayers;
    QLabel* LAB_PlayersImported;
    QLabel* LAB_Progress;
    QProgressBar* PB_PlayersImported;
    QListWidget* playerList_;
    QPushButton* BUT_SelectAll;
    QPushButton* BUT_None;
    QPushButton* BUT_Import;
    QCheckBox* BUT_IDsOnly;
};

}  // namespace kv
