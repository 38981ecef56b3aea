#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <optional>

#include "web/WebPicksLoad.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kv {

// What the loading window reaches outside the web module; the program installs them.
struct WebInHooks {
    DuplicateDialog duplicateDialog;
    LoadedPlayerTree tree;
    // The clipboard's text, or nothing when it holds none (mode "E").
    std::function<std::optional<QString>()> clipboardText;
    // Hands the import statistics to the warning window.
    std::function<void(const QString& text)> setWarningText;
};

// "Load Web/Text Picks": analyses a web-picks file against the open pool, then imports its
// entries. Mode "W" a web-picks file, "T" a text file, "E" an e-mail pasted from the clipboard
// (one per Analyze Header; the window stays open for the next).
class WebIn : public QDialog {
    Q_OBJECT
public:
    WebIn(AppContext& ctx, WebInHooks hooks, const QString& importMode, const QString& importFilePath,
          QWidget* parent = nullptr);

    QLabel* LAB_Filename;
    QPushButton* BUT_Analyze;
    QPushButton* BUT_Import;
    QPushButton* But_Cancel;
    QPushButton* BUT_Help;
    QCheckBox* CB_Comments;
    QLabel* TotalCount;
    QLabel* GoodCount;
    QLabel* BadCount;
    QLabel* ProcessedCount;
    QListWidget* BadPlayers;
    QProgressBar* PB_WebInProgress;
    // The header labels by control name ("LAB_DataSource", "LAB_Region1", "LAB_Inc3", ...).
    QLabel* Label(const QString& name) const { return labels_.value(name); }

    const WebPicksSession& Session() const { return session_; }

    void Analyze();
    void StartImport();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowHelpTopic();
    void ShowLabels();
    void ShowCounts();
    // The progress bar over the characters of one reading pass: from 1 to the file's length,
    // drawn at most every 50 ms and at the end.
    WebPicksSession::Progress PassProgress();

    AppContext& ctx_;
    WebInHooks hooks_;
    WebPicksSession session_;
    QHash<QString, QLabel*> labels_;
    bool loading_ = true;
};

}  // namespace kv
