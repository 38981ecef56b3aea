/*
 * Builds the players' program's three small dialogs: Tournament Information from the pool's setup
 * record, About with a bracket picture drawn in code, and the administrator's message. Pool and
 * maker texts go through PlainLabel, so they show as plain text. Every dialog uses kFixedDialog
 * with a SetFixedSize layout, so it takes exactly its laid-out size. Clicking About's picture
 * opens the product page through the interface.
 */
#include "remote/ui/InfoWindows.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "remote/InfoTexts.h"
#include "remote/RemoteState.h"

namespace kv::remote {

namespace {

// CustomizeWindowHint limits the frame to the hints listed: a title and a close button, with no
// minimise or maximise.
constexpr Qt::WindowFlags kFixedDialog = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                         Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint;

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
    // Each widget gets an object name, the handle that findChild and style sheets use.
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The About window's picture: an eight-team bracket drawn in place, as the players' program
// carries no picture files.
QPixmap BracketPicture(qreal ratio) {
    constexpr int kWidth = 104;
    constexpr int kHeight = 76;
    // The pixmap is made ratio times larger and told that ratio, so drawing uses logical
    // coordinates but stays sharp. At ratio 2 it is 208×152 pixels, shown as 104×76.
    QPixmap picture(QSize(kWidth, kHeight) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.5));
    // Each side: four first-round lines, two second-round lines, the regional champion.
    constexpr int kLine = 20;
    for (int side = 0; side < 2; ++side) {
        // Mirrors the left side onto the right: x(4) is 4 on side 0 and 100 on side 1.
        const auto x = [&](int from) { return side == 0 ? from : kWidth - from; };
        for (int team = 0; team < 4; ++team) {
            // Team lines sit at y 8, 26, 44 and 62. Each even team draws the upright that joins it
            // to the next team, 8 to 26 and 44 to 62.
            const int y = 8 + team * 18;
            p.drawLine(x(4), y, x(4 + kLine), y);
            if (team % 2 == 0) p.drawLine(x(4 + kLine), y, x(4 + kLine), y + 18);
        }
        for (int game = 0; game < 2; ++game) {
            // At y 17 and 53, the midpoints of the two pairs of team lines.
            const int y = 17 + game * 36;
            p.drawLine(x(4 + kLine), y, x(4 + 2 * kLine), y);
        }
        // The upright at x 44 joins the two second-round lines; the final at y 35 is the midpoint
        // of 17 and 53.
        p.drawLine(x(4 + 2 * kLine), 17, x(4 + 2 * kLine), 53);
    }
    // The final between the two champions, and the champion's line above it.
    p.drawLine(44, 35, kWidth - 44, 35);
    // The champion's line is drawn in red, from x 40 to 64, above the final.
    p.setPen(QPen(QColor(192, 0, 0), 2));
    p.drawLine(40, 12, kWidth - 40, 12);
    return picture;
}

}  // namespace

QLabel* PlainLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text stops any markup in a pool's text from being interpreted as formatting.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

INFO::INFO(AppContext& ctx, QWidget* parent) : QDialog(parent, kFixedDialog) {
    setObjectName("INFO");
    setWindowTitle("Tournament Information");
    const SetupRecord& s = ctx.pool.Setup;

    auto* general = new QGroupBox("General", this);
    auto* g = new QGridLayout(general);
    // Three parallel arrays: entry i gives row i its caption, object name and value.
    const QString values[] = {s.TourneyName.Trimmed(), s.TournamentYear.Trimmed(), s.ContactName.Trimmed()};
    const char* captions[] = {"Tournament Name:", "Tournament Year:", "Contact Name:"};
    const char* names[] = {"LAB_TournamentName", "LAB_Year", "LAB_ContactName"};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(new QLabel(captions[i], general), i, 0);
        QLabel* value = PlainLabel(names[i], values[i], general);
        value->setStyleSheet("background-color: #c0c0c0; color: #000080;");
        g->addWidget(value, i, 1);
    }
    // Builds a box of three lines named by prefix and number, e.g. "LAB_Scoring1" to
    // "LAB_Scoring3".
    const auto lines = [this](const char* title, const char* prefix, const std::array<QString, 3>& texts) {
        auto* box = new QGroupBox(title, this);
        auto* l = new QVBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            QLabel* line = PlainLabel(QString("%1%2").arg(prefix).arg(i + 1), texts[static_cast<std::size_t>(i)], box);
            line->setStyleSheet("color: #000080;");
            l->addWidget(line);
        }
        return box;
    };
    auto* close = Button("BUT_Close", "&Close", this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(general, 1);
    top->addWidget(close, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lines("Point Scoring", "LAB_Scoring", ScoringLines(s)));
    layout->addWidget(lines("Tie Breakers", "LAB_Tie", TieBreakerLines(s)));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The pointer goes back to the default once the window is built.
    ctx.iface.SetMousePointer(PointerDefault);
}

About::About(AppContext& ctx, const RemoteState& state, QWidget* parent) : QDialog(parent, kFixedDialog), ctx_(ctx) {
    setObjectName("About");
    const QString name = QString::fromLatin1(kProgramNameRemote);
    setWindowTitle("About " + name);
    auto* title = PlainLabel("AboutTitle", name, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(PlainLabel("Version", QString::fromLatin1(kRemoteVersionLabel), this));
    text->addWidget(PlainLabel("LAB_BusinessWeb", state.MakerWebAddress, this));
    text->addWidget(PlainLabel("LAB_MakerLine", state.MakerLine, this));
    text->addWidget(PlainLabel("LAB_Address1", state.MakerAddress1, this));
    text->addWidget(PlainLabel("LAB_Address2", state.MakerAddress2, this));
    text->addStretch();
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setFrameShape(QFrame::Box);
    // The ratio is read once, here, when the pixmap is drawn.
    Image1->setPixmap(BracketPicture(devicePixelRatioF()));
    // The picture keeps its own size: the column beside the texts may not squeeze it.
    Image1->setFixedSize(Image1->sizeHint());
    Image1->setCursor(Qt::PointingHandCursor);
    // The filter sends the label's mouse events to About::eventFilter, which turns a click into a
    // visit to the product page.
    Image1->installEventFilter(this);
    auto* ok = Button("BUT_Ok", "&Ok", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* right = new QVBoxLayout;
    right->addWidget(Image1, 0, Qt::AlignHCenter);
    right->addWidget(ok);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(text, 1);
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool About::eventFilter(QObject* watched, QEvent* event) {
    // Acts on release, not press, and returns true so the click goes no further.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        ctx_.iface.OpenProductPage("HOME");
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

Message::Message(AppContext& ctx, const RemoteState& state, QWidget* parent) : QDialog(parent, kFixedDialog) {
    setObjectName("Message");
    setWindowTitle("From the Administrator...");
    auto* text = new QPlainTextEdit(this);
    text->setObjectName("MsgText");
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QString message = state.AdminMessage.trimmed();
    // CRLF becomes LF so no stray carriage returns show in the text.
    message.replace("\r\n", "\n");
    text->setPlainText(message);
    // The fixed-size layout sizes the dialog to its contents, so this minimum is what keeps the
    // message area from shrinking.
    text->setMinimumSize(380, 260);
    auto* close = Button("BUT_Close", "&Close", this);
    // The hourglass is set before the dialog closes and stays after it.
    connect(close, &QPushButton::clicked, this, [this, &ctx] {
        ctx.iface.SetMousePointer(PointerHourglass);
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // One size, as the other dialogs: a window manager offers no maximise button for it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ctx.iface.SetMousePointer(PointerDefault);
}

}  // namespace kv::remote
