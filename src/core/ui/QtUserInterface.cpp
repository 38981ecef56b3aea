#include "core/ui/QtUserInterface.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Interface.h"
#include "core/ui/HelpKey.h"
#include "core/ui/TextBoxes.h"
#include "platform/Launcher.h"
#include "platform/PathNames.h"
#include "platform/PathText.h"

namespace kv {

// A modal window blocks every window that is not its own. The help window therefore belongs to
// the modal window on top while there is one (so it can be scrolled and its links followed while
// that window waits) and moves to the next one, or to none, when that window goes.
class HelpWindowHome : public QObject {
public:
    explicit HelpWindowHome(QPointer<QDialog>& help) : help_(help) {}

    // Gives the help window to owner (none: a window of its own), keeping its place on the screen.
    void MoveTo(QWidget* owner) {
        if (!help_ || help_->parentWidget() == owner) return;
        if (QWidget* old = help_->parentWidget()) old->removeEventFilter(this);
        const bool shown = help_->isVisible();
        const QRect place = help_->geometry();
        help_->setParent(owner, help_->windowFlags());
        if (owner) owner->installEventFilter(this);
        if (!shown) return;
        help_->setGeometry(place);
        help_->show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && help_ && watched == help_->parentWidget())
            MoveTo(NextOwner(static_cast<QWidget*>(watched)));
        return false;
    }

private:
    // The modal window that waits under the one going away, if any.
    static QWidget* NextOwner(QWidget* leaving) {
        QWidget* next = QApplication::activeModalWidget();
        if (next && next != leaving) return next;
        for (QWidget* w = leaving->parentWidget(); w; w = w->parentWidget()) {
            w = w->window();
            if (w->isVisible() && w->isModal()) return w;
        }
        return nullptr;
    }

    QPointer<QDialog>& help_;
};

namespace {

// Where the help window goes so that the window that asked for it stays in view: beside it on
// the side with room for the help window (the right first), level with its top, on its screen.
// Where neither side has that room the roomier side takes it, narrowed to the room there but
// not below a readable width; only a window that leaves no such room is partly covered.
QRect BesideWindow(const QRect& asker, QSize help, const QRect& screen) {
    constexpr int kGap = 8;
    constexpr int kNarrowest = 320;
    const int roomRight = screen.right() - asker.right() - kGap;
    const int roomLeft = asker.left() - screen.left() - kGap;
    help.setHeight(std::min(help.height(), screen.height()));
    const bool right = roomRight >= help.width() || (roomLeft < help.width() && roomRight >= roomLeft);
    if (roomRight < help.width() && roomLeft < help.width())
        help.setWidth(std::min(help.width(), std::max({roomRight, roomLeft, kNarrowest})));
    int x = right ? asker.right() + 1 + kGap : asker.left() - kGap - help.width();
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - help.width()));
    const int y = std::clamp(asker.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - help.height()));
    return {QPoint(x, y), help};
}

}  // namespace

bool IsLongMessage(const QString& text) {
    return text.size() > kLongMessageCharacters || text.count(QLatin1Char('\n')) >= kLongMessageLines;
}

bool HasLongRun(const QString& text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestUnbrokenRun) return true;
    }
    return false;
}

namespace {

// The room a box may take on the screen.
QRect ScreenRoom() {
    return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                            : QRect(0, 0, 800, 600);
}

// A long text (a player's comment, a server's answer) in a read-only view that wraps and scrolls:
// in a label it would make the box wider or taller than the screen.
QWidget* LongMessageView(QMessageBox& box, const QString& text) {
    auto* view = new QPlainTextEdit(&box);
    view->setObjectName(QStringLiteral("TXT_LongMessage"));
    view->setReadOnly(true);
    view->setPlainText(text);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QRect screen = ScreenRoom();
    view->setMinimumSize(std::min(560, screen.width() * 2 / 3), std::min(320, screen.height() / 2));
    view->setMaximumHeight(screen.height() / 2);
    return view;
}

// The message in a view that wraps anywhere, at most as wide as a box's label grows: a long name
// without a blank wraps within the screen, and what the user selects or copies of it is the
// message itself, to the letter.
QWidget* WrappedAnywhereView(QMessageBox& box, const QLabel& label, const QString& text) {
    auto* view = new QTextEdit(&box);
    view->setObjectName(QStringLiteral("TXT_MessageText"));
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setFrameShape(QFrame::NoFrame);
    view->setFont(label.font());
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    view->setPalette(palette);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setPlainText(text);
    const int width = std::min(500, ScreenRoom().width() / 2);
    // Measured apart: the view lays its text out to its own width, which it has only once shown.
    QTextDocument measure;
    measure.setDefaultFont(view->font());
    measure.setDocumentMargin(view->document()->documentMargin());
    measure.setDefaultTextOption(view->document()->defaultTextOption());
    measure.setPlainText(text);
    measure.setTextWidth(width);
    view->setFixedSize(width, static_cast<int>(std::ceil(measure.size().height())));
    return view;
}

// A view put in the place of the box's label.
void InLabelsPlace(QGridLayout& grid, QLabel& label, QWidget* view) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid.getItemPosition(grid.indexOf(&label), &row, &column, &rows, &columns);
    grid.removeWidget(&label);
    label.hide();
    grid.addWidget(view, row, column, rows, columns);
}

}  // namespace

QtUserInterface::QtUserInterface() : smokeTest_(qEnvironmentVariableIsSet("KV_EXIT_AFTER_START_MS")) {}

QtUserInterface::~QtUserInterface() {
    if (pointer_ != PointerDefault) QGuiApplication::restoreOverrideCursor();
    if (helpHome_) helpHome_->MoveTo(nullptr);
    delete help_;
}

int QtUserInterface::MessageBox(BoxIcon icon, const QString& title, const QString& text, BoxButtons buttons,
                                int defaultButton) {
    // A box with nothing to answer but OK, asked for while a drop is handled (a window that turns the
    // dropped text away), comes once the drop is over: the drag must end first.
    if (buttons == BoxButtons::Ok && DropUnderWay()) {
        QTimer::singleShot(0, later_.get(), [this, icon, title, text, defaultButton] {
            MessageBox(icon, title, text, BoxButtons::Ok, defaultButton);
        });
        return MsgOk;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    // Texts can carry what a file or a server sent: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
        case BoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
        case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
        case BoxIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case BoxIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int code;
    };
    QList<Choice> choices;
    // Closing the box with Escape or the title bar counts as its cancelling button.
    const auto closed = [&choices] {
        for (int code : {MsgCancel, MsgNo, MsgIgnore, MsgOk})
            for (const auto& c : choices)
                if (c.code == code) return code;
        return static_cast<int>(MsgCancel);
    };
    switch (buttons) {
        case BoxButtons::Ok: choices = {{QMessageBox::Ok, MsgOk}}; break;
        case BoxButtons::OkCancel: choices = {{QMessageBox::Ok, MsgOk}, {QMessageBox::Cancel, MsgCancel}}; break;
        case BoxButtons::YesNo: choices = {{QMessageBox::Yes, MsgYes}, {QMessageBox::No, MsgNo}}; break;
        case BoxButtons::YesNoCancel:
            choices = {{QMessageBox::Yes, MsgYes}, {QMessageBox::No, MsgNo}, {QMessageBox::Cancel, MsgCancel}};
            break;
        case BoxButtons::RetryCancel: choices = {{QMessageBox::Retry, MsgRetry}, {QMessageBox::Cancel, MsgCancel}}; break;
        case BoxButtons::AbortRetryIgnore:
            choices = {{QMessageBox::Abort, MsgAbort}, {QMessageBox::Retry, MsgRetry}, {QMessageBox::Ignore, MsgIgnore}};
            break;
    }
    // For the smoke tests only: the box is written to the standard output and closed.
    if (smokeTest_) {
        std::printf("%s: box %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n"))));
        std::fflush(stdout);
        return closed();
    }
    QMessageBox::StandardButtons set;
    for (const auto& c : choices) set |= c.button;
    box.setStandardButtons(set);
    for (const auto& c : choices)
        if (c.code == defaultButton) box.setDefaultButton(c.button);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (grid && label && grid->indexOf(label) >= 0) {
        if (IsLongMessage(text))
            InLabelsPlace(*grid, *label, LongMessageView(box, text));
        else if (HasLongRun(text))
            InLabelsPlace(*grid, *label, WrappedAnywhereView(box, *label, text));
    }
    // A box sized to a short text is narrower than its title, which the window manager then cuts:
    // the box is made as wide as the title with room for the title bar's icon and buttons.
    if (grid) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        const QFontMetrics metrics(titleFont);
        const int width = metrics.horizontalAdvance(title) + 4 * metrics.height() + 32;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    const int answer = box.exec();
    for (const auto& c : choices)
        if (c.button == answer) return c.code;
    return closed();
}

void QtUserInterface::Beep() { QApplication::beep(); }

void QtUserInterface::SetMousePointer(int pointer) {
    const bool busyNow = pointer_ != PointerDefault;
    const bool busyNext = pointer != PointerDefault;
    if (busyNext && !busyNow) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (!busyNext && busyNow) QGuiApplication::restoreOverrideCursor();
    pointer_ = pointer;
}

void QtUserInterface::SetStatusPanel(int panel, const QString& text) {
    if (statusSink) statusSink(panel, text);
}

void QtUserInterface::ProcessEvents() { QCoreApplication::processEvents(); }

void QtUserInterface::RunWorkingWindow(const QString& text, const std::function<void()>& job,
                                       const std::function<void()>& cancel) {
    if (workingHooks.run) {
        workingHooks.run(text, job, cancel);
        return;
    }
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle("Working...");
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setObjectName("WorkingStatus");
    label->setMinimumWidth(320);
    auto* cancelButton = new QPushButton("Cancel", &dialog);
    cancelButton->setObjectName("BUT_Cancel");
    layout->addWidget(label);
    layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
    QObject::connect(cancelButton, &QPushButton::clicked, &dialog, [cancel, cancelButton] {
        cancelButton->setEnabled(false);
        cancel();
    });
    working_ = &dialog;
    workingLabel_ = label;
    QTimer::singleShot(1, &dialog, [&dialog, job] {
        job();
        dialog.accept();
    });
    dialog.exec();
    working_ = nullptr;
    workingLabel_ = nullptr;
}

bool QtUserInterface::SetWorkingText(const QString& text) {
    if (workingHooks.setText) return workingHooks.setText(text);
    if (!workingLabel_ || workingLabel_->text() == text) return false;
    workingLabel_->setText(text);
    return true;
}

void QtUserInterface::ShowWarningWindow(const QString& key) {
    if (warningHook) warningHook(key);
}

QStringList QtFilterList(const QList<FileFilter>& filters) {
    QStringList out;
    for (const auto& f : filters) {
        // Qt reads the patterns from the parentheses at the end; the pattern part is the one that counts.
        QString description = f.description.trimmed();
        if (description.endsWith(')') && description.contains('('))
            description = description.left(description.lastIndexOf('(')).trimmed();
        QString patterns = f.patterns;
        patterns.replace(';', ' ');
        out << description + " (" + patterns.trimmed() + ")";
    }
    return out;
}

QSize ChooserSize(const QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    QSize wanted(960, 600);
    if (screen) wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    return wanted;
}

namespace {

// Qt's own file chooser opens small, its size and type columns cut ("34....KiB"): it opens wide
// enough for them, within the screen, and its columns keep their texts whole.
void FitFileDialog(QFileDialog& dialog) {
    dialog.resize(ChooserSize(dialog.parentWidget()).expandedTo(dialog.size()));
    auto* files = dialog.findChild<QTreeView*>("treeView");
    if (!files) return;  // the desktop's own chooser
    QHeaderView* header = files->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

}  // namespace

QString ChooserRefusal(const QString& path, bool folder) {
    QString refusal;
    UsableChoice(path, folder, &refusal);
    return refusal;
}

QString UnnamableEntriesNote(const QString& folder) {
    const PathText text = PathTextOf(folder);
    if (!text.Ok()) return {};
    QStringList shown;
    for (const QByteArray& name : UnnamableNamesIn(QFile::encodeName(text.name))) shown << ShownName(name);
    if (shown.isEmpty()) return {};
    shown.sort();
    return "Not shown here, and not to be chosen, because their names are not UTF-8 text or hold U+FFFD: " +
           shown.join(QStringLiteral(", ")) +
           ".  To open one, rename it, or reach it through a link whose name is UTF-8 text.";
}

namespace {

// The names of a chooser's list that Qt could show only decoded: a name that is not UTF-8 text
// shows with U+FFFD in it, as its lookalike's does, under one name that leads to the lookalike.
// Neither is listed; the note under the list names them by their bytes.
class UsableNamesOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        return !index.data(QFileSystemModel::FileNameRole).toString().contains(QChar(0xFFFD));
    }
};

// Qt's own chooser shows names by decoding them: a name that is not UTF-8 text shows with U+FFFD
// in it, as its lookalike would, and leads to whatever has the lookalike's name. So such names are
// not listed, a folder whose name cannot be used is not entered (the chooser goes back, saying why
// under its list), a path that cannot be used is not given, and the names of the folder shown
// that cannot be shown as they are, are named under the list with their bytes, and how to reach
// them. (The desktop's own chooser is left as it is: Interface refuses what it gives.)
class PathChooser : public QFileDialog {
public:
    PathChooser(QObject* owner, const QString& title, const QString& start)
        : QFileDialog(qobject_cast<QWidget*>(owner) ? qobject_cast<QWidget*>(owner) : QApplication::activeWindow(),
                      title, start) {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid || !findChild<QTreeView*>(QStringLiteral("treeView"))) return;
        note_ = new QLabel(this);
        note_->setObjectName(QStringLiteral("LAB_ChooserNote"));
        note_->setWordWrap(true);
        note_->setTextFormat(Qt::PlainText);
        note_->hide();
        grid->addWidget(note_, grid->rowCount(), 0, 1, grid->columnCount());
        setProxyModel(new UsableNamesOnly(this));
        shown_ = directory().absolutePath();
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) { Entered(folder); });
        Entered(shown_);
    }

    void accept() override {
        if (!note_) return QFileDialog::accept();
        QStringList paths = selectedFiles();
        // A path typed into the name box that leads to a name the list leaves out is not among
        // the selected files (Qt gives the list's root instead, and goes there): judged as typed.
        if (const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); name && !name->text().isEmpty())
            paths.prepend(directory().absoluteFilePath(name->text()));
        for (const QString& path : std::as_const(paths)) {
            const QString refusal =
                ChooserRefusal(path, fileMode() == QFileDialog::Directory || QFileInfo(path).isDir());
            if (refusal.isEmpty()) continue;
            Say(refusal, true);
            return;
        }
        QFileDialog::accept();
        // A folder typed into the name box is entered here, without directoryEntered: it is
        // judged as one opened from the list.
        if (isVisible() && directory().absolutePath() != shown_) Entered(directory().absolutePath());
    }

    // The paths chosen: the one place a chooser's answer is read (Interface judges it again).
    QStringList Chosen() const { return selectedFiles(); }

private:
    void Entered(const QString& folder) {
        if (goingBack_) return;
        if (const QString refusal = ChooserRefusal(folder, true); !refusal.isEmpty()) {
            goingBack_ = true;
            setDirectory(shown_);
            goingBack_ = false;
            Say(refusal, true);
            return;
        }
        shown_ = folder;
        Say(UnnamableEntriesNote(folder), false);
    }

    void Say(const QString& text, bool refused) {
        note_->setText(text);
        note_->setVisible(!text.isEmpty());
        if (refused) QApplication::beep();
    }

    QLabel* note_ = nullptr;
    QString shown_;
    bool goingBack_ = false;
};

}  // namespace

QString QtUserInterface::OpenFileDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                                        const QString& initialFolder) {
    PathChooser dialog(owner, title, initialFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QtFilterList(filters));
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty()) return {};
    return dialog.Chosen().constFirst();
}

QStringList QtUserInterface::OpenFilesDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                                             const QString& initialFolder) {
    PathChooser dialog(owner, title, initialFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(QtFilterList(filters));
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.Chosen();
}

QString QtUserInterface::SaveFileDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                                        const QString& initialFolder, bool overwritePrompt) {
    PathChooser dialog(owner, title, initialFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(QtFilterList(filters));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !overwritePrompt);
    // A name typed without an extension gets the first filter's, before the overwrite question.
    if (!filters.isEmpty()) {
        const QString pattern = filters.constFirst().patterns.trimmed();
        if (pattern.startsWith("*.") && !pattern.contains(';') && pattern.indexOf('*', 1) < 0)
            dialog.setDefaultSuffix(pattern.mid(2));
    }
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty()) return {};
    return dialog.Chosen().constFirst();
}

QString QtUserInterface::FolderDialog(QObject* owner, const QString& title, const QString& startFolder) {
    PathChooser dialog(owner, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty()) return {};
    return dialog.Chosen().constFirst();
}

bool QtUserInterface::ColorDialog(QObject* owner, QColor& colour) {
    auto* parent = qobject_cast<QWidget*>(owner);
    QColorDialog dialog(colour, parent ? parent : QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    colour = dialog.selectedColor();
    return true;
}

namespace {

// Whether the user chose a family in the font chooser's family list: a click on one (the one it
// opened on too) or a move to another. The family list is the chooser's list that shows the
// family it opened on.
class FamilyPickWatch {
public:
    FamilyPickWatch(QFontDialog& dialog, const QString& openedFamily) {
        for (QListView* list : dialog.findChildren<QListView*>()) {
            if (!list->selectionModel() || list->currentIndex().data().toString() != openedFamily) continue;
            const auto picked = [this] { picked_ = true; };
            QObject::connect(list, &QAbstractItemView::clicked, &context_, picked);
            QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, &context_, picked);
            return;
        }
    }
    bool Picked() const { return picked_; }

private:
    QObject context_;  // ends the connections with the watch
    bool picked_ = false;
};

}  // namespace

ChooserResult QtUserInterface::ChooseFont(QObject* owner, FontChoice& font) {
    auto* parent = qobject_cast<QWidget*>(owner);
    QFont initial(font.name);
    if (font.size > 0) initial.setPointSizeF(font.size);
    initial.setBold(font.bold);
    initial.setItalic(font.italic);
    // The chooser lists the installed families only: a stored name the desktop draws with
    // another family (Arial with Liberation Sans) opens on that family, in the stored style,
    // instead of the chooser's first family in its plain style.
    const QFontInfo drawn(initial);
    const QString drawnWith = drawn.family();
    initial.setFamilies({drawnWith});
    // The chooser finds the style by its name: a family whose plain style has another name
    // ("Book") would open on its first style.
    if (!drawn.styleName().isEmpty()) initial.setStyleName(drawn.styleName());
    QFontDialog dialog(initial, parent ? parent : QApplication::activeWindow());
    const QFont opened = dialog.currentFont();
    const FamilyPickWatch familyWatch(dialog, opened.family());
    if (dialog.exec() != QDialog::Accepted) return ChooserResult::Cancelled();
    const QFont chosen = dialog.selectedFont();
    const bool familyPicked = familyWatch.Picked();
    // Ok on the font it opened with keeps the stored one as it was, and a new size or style alone
    // keeps the stored name, which other desktops and the web pages may know. A family the user
    // picks is stored as the chooser shows it, the one it opened on too: that is the font the
    // user saw.
    if (!familyPicked && chosen == opened) return ChooserResult::Accepted();
    if (familyPicked || chosen.family() != drawnWith) font.name = chosen.family();
    font.size = chosen.pointSizeF();
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    return ChooserResult::Accepted();
}

LaunchResult QtUserInterface::OpenTarget(const QString& target, const std::function<void(LaunchResult)>& whenFailed) {
    return Launcher::Open(target, whenFailed);
}

bool QtUserInterface::StartProgram(const QString& program, const QStringList& arguments) {
    return Launcher::StartDetached(program, arguments);
}

bool QtUserInterface::PlaySoundFile(const QString& path) {
    for (const char* player : {"paplay", "aplay"}) {
        const QString exe = QStandardPaths::findExecutable(player);
        if (exe.isEmpty()) continue;
        QProcess process;
        QStringList args;
        if (QString(player) == "aplay") args << "-q";
        args << path;
        process.start(exe, args);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(1000);
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    return false;
}

void QtUserInterface::ShowHelpPage(const QString& path) {
    if (!help_) {
        help_ = new QDialog(nullptr);
        help_->setObjectName("HelpWindow");
        help_->setWindowTitle("Help");
        help_->resize(640, 520);
        auto* layout = new QVBoxLayout(help_);
        helpBrowser_ = new QTextBrowser(help_);
        helpBrowser_->setOpenExternalLinks(false);
        layout->addWidget(helpBrowser_);
    }
    if (!helpHome_) helpHome_ = std::make_unique<HelpWindowHome>(help_);
    QWidget* asker = QApplication::activeModalWidget();
    if (!asker) asker = QApplication::activeWindow();
    // A desktop that reports no active window (no window manager, focus elsewhere): the program's
    // main window asked.
    if (!asker) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != help_ && w->isVisible() && qobject_cast<QMainWindow*>(w)) {
                asker = w;
                break;
            }
        }
    }
    helpHome_->MoveTo(QApplication::activeModalWidget());
    // The help opens beside the window it explains; once open it stays where the user put it
    // unless it covers the window asking now.
    if (asker && asker != help_ && (!help_->isVisible() || help_->frameGeometry().intersects(asker->frameGeometry()))) {
        const QRect outer = asker->frameGeometry();
        const QRect inner = asker->geometry();
        // The help window's frame is taken to be as wide as the asking window's.
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        const QScreen* screen = asker->screen();
        const QRect place = BesideWindow(outer, help_->size().grownBy(frame),
                                         screen ? screen->availableGeometry() : outer.united(help_->frameGeometry()));
        help_->resize(place.size().shrunkBy(frame));
        help_->move(place.topLeft());
    }
    helpBrowser_->setSource(QUrl::fromLocalFile(path));
    // Asked again, it comes to the front.
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void QtUserInterface::CloseHelp() {
    if (help_) help_->close();
}

void QtUserInterface::SendHelpKeyToActiveWindow() { SendHelpKey(); }

void SelectAllText(QLineEdit* box) {
    if (!box) return;
    QString text = box->text();
    while (text.endsWith(' ')) text.chop(1);
    box->setSelection(0, static_cast<int>(text.size()));
    box->setFocus();
}

void SelectAllText(QTextEdit* box) {
    if (!box) return;
    box->selectAll();
    box->setFocus();
}

void SelectAllText(QPlainTextEdit* box) {
    if (!box) return;
    QString text = box->toPlainText();
    while (text.endsWith(' ')) text.chop(1);
    // The document counts one position per character of its plain text, line ends included.
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(static_cast<int>(text.size()), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->setFocus();
}

}  // namespace kv
