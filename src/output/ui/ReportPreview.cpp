/*
 * Implements the full-window report preview and its hand-drawn buttons. ReportPreview is a child
 * of the main window sized to its whole rect; an event filter on the host keeps it that size and
 * turns a close request into leaving the preview, and a filter on the scroll viewport refits the
 * page to the viewport's width. SetPreviewMode(-1) hides the host's menus, toolbars and status bar
 * and shows the preview; any other mode brings them back from the settings, hides the preview and
 * restores the paper orientation. PaperPageView paints the current preview page of ctx.paper, and
 * each PreviewButton hands its click to ButtonAction by index. ReportDocuments gets callbacks to
 * repaint the host, ask whether the preview is on, show it, and refresh after a document is
 * replaced.
 */
#include "output/ui/ReportPreview.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/Icons.h"
#include "output/PaperReport.h"

namespace kv {

namespace {

// Object names of the host's top-level menus that are hidden one by one while previewing; a name
// not found in the menu bar is simply skipped.
const char* const kMainMenus[] = {"MNU_Game",  "MNU_View",   "MNU_Players", "MNU_Tournament", "MNU_Print",
                                  "MNU_Tools", "MNU_Remote", "MNU_Web",     "MNU_Help"};

struct ButtonFace {
    const char* themeIcon;
    const char* tip;
};
// Theme icon names and tooltips in the index order that ButtonAction switches on: 0 next page, 1
// previous page, 2 open, 3 save, 4 help.
const ButtonFace kButtons[5] = {{"go-next", "Next Page"},
                                {"go-previous", "Previous Page"},
                                {"document-open", "Open Report File"},
                                {"document-save", "Save Report File"},
                                {"help-browser", "Help"}};

}  // namespace

// The page being previewed, scaled to the width it is given.
class PaperPageView : public QWidget {
public:
    PaperPageView(const PaperDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
        setObjectName("PreviewPage");
    }
    // Fits the page between two kGap margins. Example: width 632 and a page 600 units wide give
    // scale (632 - 32) / 600 = 1.0, so an 800-unit-tall page makes the widget 632 by 832 pixels.
    // With no valid page the widget shrinks to one pixel high.
    void FitWidth(int width) {
        // PreviewPage counts from 1; zero, or a page past the last one, leaves nothing to fit.
        const int page = doc_.PreviewPage() - 1;
        if (page < 0 || page >= doc_.PageCount()) {
            setFixedSize(std::max(1, width), 1);
            return;
        }
        const PaperPage& p = doc_.Pages()[static_cast<std::size_t>(page)];
        // The scale never drops below 0.01, so a viewport narrower than the two gaps still gives a
        // positive page size.
        scale_ = std::max(0.01, (width - 2.0 * kGap) / p.Width());
        setFixedSize(std::max(1, width), static_cast<int>(p.Height() * scale_) + 2 * kGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const int page = doc_.PreviewPage() - 1;
        if (page < 0 || page >= doc_.PageCount()) return;
        const PaperPage& p = doc_.Pages()[static_cast<std::size_t>(page)];
        const QRectF paper(kGap, kGap, p.Width() * scale_, p.Height() * scale_);
        // The page's shadow is the same rectangle moved 3 pixels right and down, drawn first so
        // the white paper covers all of it but that edge.
        painter.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
        painter.fillRect(paper, Qt::white);
        painter.save();
        painter.translate(paper.topLeft());
        painter.scale(scale_, scale_);
        if (doc_.ShowGuides) {
            // A pen width of 0 is Qt's cosmetic one-pixel pen, so the dotted margin guide stays
            // thin at any scale.
            QPen guide(QColor(160, 160, 160), 0, Qt::DotLine);
            painter.setPen(guide);
            painter.drawRect(QRectF(p.marginLeft, p.marginTop, p.Width() - p.marginLeft - p.marginRight,
                                    p.Height() - p.marginTop - p.marginBottom));
        }
        // RenderPage draws in page units because the painter was moved to the paper's corner and
        // scaled; save and restore keep that transform from leaking into later painting.
        doc_.RenderPage(painter, page);
        painter.restore();
    }

private:
    static constexpr int kGap = 16;
    const PaperDocument& doc_;
    // Used only until the first FitWidth with a valid page sets the real scale.
    double scale_ = 0.05;
};

PreviewButton::PreviewButton(int index, const QIcon& icon, const QString& tip, QWidget* parent)
    : QWidget(parent), icon_(icon) {
    setObjectName(QString("picBtn(%1)").arg(index));
    setToolTip(tip);
    setFixedSize(28, 24);
}

void PreviewButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    const bool pressed = Armed();
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // Raised: light top and left, shadow right and bottom; pressed the other way round.
    p.setPen(pressed ? shadow : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pressed ? light : shadow);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect iconRect(QPoint(0, 0), QSize(16, 16));
    // The 16 by 16 icon is centred in the button and, while pressed, drawn one pixel right and
    // down so it looks pushed in.
    icon_.paint(&p, iconRect.translated(rect().center() - iconRect.center() + (pressed ? QPoint(1, 1) : QPoint())));
}

void PreviewButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // A tag of "*" is the armed state that Armed tests; an empty tag is disarmed.
    tag_ = "*";
    update();
}

void PreviewButton::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint pos = e->position().toPoint();
    // Uses <= against width() and height(), so the pixel just past the right or bottom edge still
    // counts as on the button.
    const bool inside = pos.x() >= 0 && pos.x() <= width() && pos.y() >= 0 && pos.y() <= height();
    const QString tag = inside ? "*" : "";
    // Repaints only when the armed state actually flips, not on every move.
    if (tag == tag_) return;
    tag_ = tag;
    update();
}

void PreviewButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The state is read before it is cleared, so a release off the button disarms it without
    // firing; an empty action is skipped.
    const bool fire = Armed();
    tag_.clear();
    update();
    if (fire && action) action();
}

// The second press of a double click comes as this event: it arms the button as any press does,
// so each click of a double click acts on its release.
void PreviewButton::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
}

ReportPreview::ReportPreview(AppContext& ctx, PaperRun& run, QMainWindow& host)
    : QWidget(&host), ctx_(ctx), run_(run), host_(host), documents_(ctx, run) {
    setObjectName("vp");
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QWidget(this);
    strip->setObjectName("PreviewStrip");
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    // Each action captures its own index, so all five buttons share ButtonAction.
    for (int i = 0; i < 5; ++i) {
        const QIcon icon = ThemeIcon(QString::fromLatin1(kButtons[i].themeIcon));
        auto* b = new PreviewButton(i, icon, kButtons[i].tip, strip);
        b->action = [this, i] { ButtonAction(i); };
        buttons_[static_cast<std::size_t>(i)] = b;
        row->addWidget(b);
    }
    close_ = new QPushButton("Close", strip);
    close_->setObjectName("BUT_Close");
    connect(close_, &QPushButton::clicked, this, [this] { SetPreviewMode(0); });
    row->addSpacing(12);
    row->addWidget(close_);
    row->addSpacing(12);
    pageLabel_ = new QLabel(strip);
    pageLabel_->setObjectName("PreviewPageNumber");
    // Leaves room for five-digit page numbers, so the strip does not shift as the label's text
    // grows.
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance("Page 99999 of 99999") + 8);
    row->addWidget(pageLabel_);
    row->addStretch(1);
    layout->addWidget(strip);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("PreviewScroll");
    // The page widget keeps the fixed size FitWidth gives it; with the horizontal bar off, only
    // vertical scrolling moves over a tall page.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_ = new PaperPageView(ctx.paper, scroll_);
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);
    scroll_->viewport()->installEventFilter(this);

    // These callbacks let ReportDocuments repaint the host, ask IsOn, open the preview and refresh
    // it after a replaced document, without knowing this class.
    documents_.owner = &host;
    documents_.repaint = [this] { host_.update(); };
    documents_.previewOn = [this] { return IsOn(); };
    documents_.showPreview = [this] { ShowPreview(); };
    documents_.documentReplaced = [this] { Refresh(); };

    // The document's error event.
    ctx.paper.onError = [this] {
        // A cancelled print is not reported; every other printer error shows the document's error
        // text.
        if (ctx_.paper.ErrorNumber() == PaperPrintCancelled) return;
        ctx_.iface.ShowError("An error occurred with the printer control.\n\nError: " + ctx_.paper.ErrorText());
    };

    // Starts hidden, so IsOn is false until ShowPreview, with the buttons hidden and the geometry
    // already matching the host.
    hide();
    ConfigureButtons(false);
    setGeometry(host.rect());
    host.installEventFilter(this);
}

ReportPreview::~ReportPreview() {
    // The error callback captures this, so it is cleared before the preview is destroyed.
    ctx_.paper.onError = nullptr;
}

ReportPreview* ReportPreview::Install(AppContext& ctx, PaperRun& run, QMainWindow& host,
                                      const std::function<void(const QString&, std::function<void()>)>& setCommand,
                                      std::function<void()> layoutNormalView) {
    auto* preview = new ReportPreview(ctx, run, host);
    preview->layoutNormalView = std::move(layoutNormalView);
    // run.ShowPreview may be called after the preview is gone; the QPointer is then null and the
    // call does nothing.
    QPointer<ReportPreview> guard(preview);
    run.ShowPreview = [guard] {
        if (guard) guard->ShowPreview();
    };
    setCommand("MNU_Report_Open_File", [preview] { preview->OpenReportFile(); });
    AppContext* context = &ctx;
    QMainWindow* window = &host;
    // Page Setup captures only the context and the window, not the preview.
    setCommand("MNU_Game_Page_Setup", [context, window] { ShowPageSetup(*context, window); });
    return preview;
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &host_) {
        if (event->type() == QEvent::Resize) {
            // Follows every resize of the host, whether the preview is on or hidden, so
            // ShowPreview always finds it covering the window.
            setGeometry(host_.rect());
        } else if (event->type() == QEvent::Close && IsOn()) {
            // Closing the main window while previewing only leaves the preview.
            SetPreviewMode(0);
            // Ignoring the event and returning true stops the close from reaching the main window,
            // which stays open in its normal view.
            event->ignore();
            return true;
        }
    } else if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        // Each viewport resize refits the page to the new width, which also recomputes its height.
        view_->FitWidth(scroll_->viewport()->width());
    }
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        ShowHelpTopic();
        return;
    }
    // Escape leaves the preview as Close does.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        SetPreviewMode(0);
        return;
    }
    QWidget::keyPressEvent(e);
}

void ReportPreview::ShowMainMenus(bool visible) {
    for (const char* name : kMainMenus) {
        // Only menus that are direct children of the menu bar are matched by name.
        if (auto* menu = host_.menuBar()->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly))
            menu->menuAction()->setVisible(visible);
    }
    host_.menuBar()->setVisible(visible);
}

void ReportPreview::ConfigureButtons(bool visible) {
    for (PreviewButton* b : buttons_) b->setVisible(visible);
    close_->setVisible(visible);
    if (visible) {
        for (PreviewButton* b : buttons_) b->update();
        // Raised so Close stays above its siblings in the strip.
        close_->raise();
    }
}

void ReportPreview::SetPreviewMode(int mode) {
    // -1 is the only mode that shows the preview; every other value leaves it.
    if (mode == -1) {
        ShowMainMenus(false);
        for (QToolBar* bar : host_.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) bar->hide();
        host_.statusBar()->hide();
        // The host's HelpContextID property is set to the preview topic only while it is on, and
        // reset to 0 on leaving.
        host_.setProperty("HelpContextID", static_cast<int>(help::ReportPreview));
        host_.update();
        setGeometry(host_.rect());
        show();
        raise();
        ConfigureButtons(true);
        // Refresh updates the page label, refits the page to the viewport and scrolls back to the
        // top.
        Refresh();
        setFocus();
        return;
    }
    ShowMainMenus(true);
    for (QToolBar* bar : host_.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->setVisible(ctx_.settings.ToolBar == "Y");
    host_.statusBar()->setVisible(ctx_.settings.StatusBar == "Y");
    host_.setProperty("HelpContextID", 0);
    host_.update();
    ConfigureButtons(false);
    // layoutNormalView is optional; without it the host's view is left as it was.
    if (layoutNormalView) layoutNormalView();
    hide();
    // Each exit ends by restoring the report's paper orientation through a fresh PaperReport.
    PaperReport(ctx_, run_).RestoreOrientation();
}

void ReportPreview::Refresh() {
    const PaperDocument& doc = ctx_.paper;
    // For example "Page 3 of 12"; the label is empty while the document has no pages.
    pageLabel_->setText(doc.PageCount() > 0 ? QString("Page %1 of %2").arg(doc.PreviewPage()).arg(doc.PageCount())
                                            : QString());
    view_->FitWidth(scroll_->viewport()->width());
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::ShowHelpTopic() {
    ctx_.iface.HelpContextID = help::ReportPreview;
    ctx_.iface.ShowHelp("Sensative");
}

void ReportPreview::ButtonAction(int index) {
    PaperDocument& doc = ctx_.paper;
    switch (index) {
        case 0:
            // No range check happens here; Refresh shows whatever page SetPreviewPage keeps, and
            // FitWidth and paintEvent draw no page for a number outside the document.
            doc.SetPreviewPage(doc.PreviewPage() + doc.PreviewPageStep());
            Refresh();
            break;
        case 1:
            doc.SetPreviewPage(doc.PreviewPage() - doc.PreviewPageStep());
            Refresh();
            break;
        case 2:
            OpenReportFile();
            break;
        case 3:
            SaveReportFile();
            break;
        case 4:
            ShowHelpTopic();
            break;
        default:
            break;
    }
}

}  // namespace kv
