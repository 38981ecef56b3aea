#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "output/ReportDocuments.h"

class QLabel;
class QMainWindow;
class QPushButton;
class QScrollArea;

namespace kv {

struct AppContext;
class PaperPageView;

// One of the preview's five picture buttons: armed while pressed with the left button and the
// pointer on it, fired when released armed. Sliding off disarms, sliding back arms again.
class PreviewButton : public QWidget {
    Q_OBJECT
public:
    PreviewButton(int index, const QIcon& icon, const QString& tip, QWidget* parent);
    bool Armed() const { return tag_ == "*"; }
    std::function<void()> action;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QIcon icon_;
    QString tag_;
};

// The preview of the paper document, laid over the whole main window: the host's menus, toolbar
// and status bar disappear while it is on, a strip of five buttons (next page, previous page,
// open a report document, save it, help) and Close sit at its top, the page below. Closing the
// main window while it is on only leaves the preview.
//
// How the program uses it: Install builds it over the main window and switches on Reports >
// Open Report File and File > Page Setup; the report run shows the ended document with
// ShowPreview.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(AppContext& ctx, PaperRun& run, QMainWindow& host);
    ~ReportPreview() override;

    // Builds the preview over host; setCommand installs a menu command of the host;
    // layoutNormalView lays the host's normal view out again when the preview is left.
    static ReportPreview* Install(AppContext& ctx, PaperRun& run, QMainWindow& host,
                                  const std::function<void(const QString&, std::function<void()>)>& setCommand,
                                  std::function<void()> layoutNormalView);

    void ShowPreview() { SetPreviewMode(-1); }
    void SetPreviewMode(int mode);
    bool IsOn() const { return !isHidden(); }
    void OpenReportFile() { documents_.OpenReportFile(); }
    void SaveReportFile() { documents_.SaveReportFile(); }
    // Shows the document's current preview page again (after a new document was loaded).
    void Refresh();

    ReportDocuments& Documents() { return documents_; }
    PreviewButton* Button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }

    std::function<void()> layoutNormalView;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ShowMainMenus(bool visible);
    void ConfigureButtons(bool visible);
    void ButtonAction(int index);
    void ShowHelpTopic();

    AppContext& ctx_;
    PaperRun& run_;
    QMainWindow& host_;
    ReportDocuments documents_;
    std::array<PreviewButton*, 5> buttons_{};
    QPushButton* close_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PaperPageView* view_ = nullptr;
};

}  // namespace kv
