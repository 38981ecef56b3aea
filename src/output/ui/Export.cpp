/*
 * Builds the Export Properties dialog over an ExportChoices object, which holds the export's
 * state; the window only mirrors it. Show copies the choices into the controls with showing_ set,
 * so the signals those updates raise are not read back as user edits. A user's action calls the
 * matching ExportChoices method and then redraws. A new type choice or any move button redraws
 * everything through Show, while a list selection refreshes only the move buttons. The constructor
 * runs Build, then choices_.Load, then Show, because Show reads the controls Build creates. Ok
 * closes only when choices_ accepts; reject cancels unless the choices are already stored.
 */
#include "output/ui/Export.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"

namespace kv {

namespace {

// Rows come back in list order, whatever order the user selected them in.
QList<int> SelectedRows(const QListWidget* list) {
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows << i;
    return rows;
}

// Clearing the list drops any selection, so the remembered rows are selected again; rows past the
// end of the new list are skipped.
void FillList(QListWidget* list, const QStringList& entries, const QList<int>& selected) {
    list->clear();
    list->addItems(entries);
    for (int row : selected)
        if (row >= 0 && row < list->count()) list->item(row)->setSelected(true);
}

}  // namespace

Export::Export(AppContext& ctx, ExportChoices& choices, QWidget* parent)
    : QDialog(parent), ctx_(ctx), choices_(choices) {
    setObjectName("Export");
    SetWindowHelpTopic(this, ctx.iface, help::ExportProperties);
    setWindowTitle("Export Properties");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Build();
    choices_.Load();
    Show();
}

void Export::Build() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left);

    auto* objectRow = new QHBoxLayout;
    auto* label2 = new QLabel("Export Object:", this);
    label2->setObjectName("Label2");
    LAB_ExportObject = new QLabel("Export Object", this);
    LAB_ExportObject->setObjectName("LAB_ExportObject");
    objectRow->addWidget(label2);
    objectRow->addWidget(LAB_ExportObject, 1);
    left->addLayout(objectRow);

    auto* options = new QGroupBox("Options", this);
    options->setObjectName("F_CharSep");
    auto* grid = new QGridLayout(options);
    CB_Delimited = new QRadioButton("Text (Field &Delimited)", options);
    CB_Delimited->setObjectName("CB_Delimited");
    CB_Fixed = new QRadioButton("Text (Fixed &Width)", options);
    CB_Fixed->setObjectName("CB_Fixed");
    CB_XML = new QRadioButton("&XML", options);
    CB_XML->setObjectName("CB_XML");
    CB_Excel = new QRadioButton("&Excel", options);
    CB_Excel->setObjectName("CB_Excel");
    grid->addWidget(CB_Delimited, 0, 0);
    grid->addWidget(CB_Fixed, 1, 0);
    grid->addWidget(CB_XML, 2, 0);
    grid->addWidget(CB_Excel, 3, 0);
    auto* label1 = new QLabel("&Field Delimiter:", options);
    label1->setObjectName("Label1");
    TXT_DelimChar = new QComboBox(options);
    TXT_DelimChar->setObjectName("TXT_DelimChar");
    // Editable, so a delimiter or qualifier can be typed as well as picked from the offered list.
    TXT_DelimChar->setEditable(true);
    TXT_DelimChar->addItems(ExportChoices::kDelimiterList);
    label1->setBuddy(TXT_DelimChar);
    auto* label3 = new QLabel("&Text Qualifier:", options);
    label3->setObjectName("Label3");
    TXT_TextSep = new QComboBox(options);
    TXT_TextSep->setObjectName("TXT_TextSep");
    TXT_TextSep->setEditable(true);
    TXT_TextSep->addItems(ExportChoices::kQualifierList);
    label3->setBuddy(TXT_TextSep);
    // Both go into the file as typed, in its code page; their length is checked on Ok.
    for (QComboBox* list : {TXT_DelimChar, TXT_TextSep})
        RestrictToField(list->lineEdit(), -1, ctx_.iface, {.limitLength = false});
    grid->addWidget(label1, 0, 1);
    grid->addWidget(TXT_DelimChar, 0, 2);
    grid->addWidget(label3, 1, 1);
    grid->addWidget(TXT_TextSep, 1, 2);
    left->addWidget(options);

    const struct {
        QRadioButton* button;
        const char* type;
    } types[] = {{CB_Delimited, "D"}, {CB_Fixed, "F"}, {CB_XML, "X"}, {CB_Excel, "E"}};
    for (const auto& t : types) {
        const QString type = QString::fromLatin1(t.type);
        connect(t.button, &QRadioButton::toggled, this, [this, type](bool on) {
            // toggled fires for the button turning off as well as the one turning on. Only the one
            // turning on counts, and only when the user turned it on, not Show. The Show after
            // ChooseType redraws the rest, such as whether the delimiter boxes are enabled.
            if (!on || showing_) return;
            choices_.ChooseType(type);
            Show();
        });
    }
    // Both typing and picking from the list raise currentTextChanged, so choices_ follows each
    // change the user makes to the box.
    connect(TXT_DelimChar, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!showing_) choices_.delimiterText = text;
    });
    connect(TXT_TextSep, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!showing_) choices_.qualifierText = text;
    });

    auto* custom = new QGroupBox("Field Selection", this);
    custom->setObjectName("F_Custom");
    auto* fields = new QGridLayout(custom);
    auto* fromLabel = new QLabel("&Select from the following:", custom);
    fromLabel->setObjectName("SelectFromLAB");
    SelectFrom = new QListWidget(custom);
    SelectFrom->setObjectName("SelectFrom");
    // Several rows can be selected at once; SelectedRows passes all of them to choices_.
    SelectFrom->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fromLabel->setBuddy(SelectFrom);
    auto* includeLabel = new QLabel("Fields to be &included:", custom);
    includeLabel->setObjectName("IncludeLAB");
    Include = new QListWidget(custom);
    Include->setObjectName("Include");
    Include->setSelectionMode(QAbstractItemView::ExtendedSelection);
    includeLabel->setBuddy(Include);
    auto* moves = new QVBoxLayout;
    BUT_Add = new QPushButton("&Add >>", custom);
    BUT_Add->setObjectName("BUT_Add");
    BUT_Remove = new QPushButton("<< &Remove", custom);
    BUT_Remove->setObjectName("BUT_Remove");
    BUT_All = new QPushButton("A&ll", custom);
    BUT_All->setObjectName("BUT_All");
    BUT_None = new QPushButton("&None", custom);
    BUT_None->setObjectName("BUT_None");
    for (QPushButton* b : {BUT_Add, BUT_Remove, BUT_All, BUT_None}) {
        // None of the move buttons is auto-default, so Enter still presses Ok rather than the move
        // button that last had focus.
        b->setAutoDefault(false);
        moves->addWidget(b);
    }
    moves->addStretch();
    fields->addWidget(fromLabel, 0, 0);
    fields->addWidget(SelectFrom, 1, 0);
    fields->addLayout(moves, 1, 1);
    fields->addWidget(includeLabel, 0, 2);
    fields->addWidget(Include, 1, 2);
    left->addWidget(custom);

    // Only the buttons are refreshed here. Show would clear and refill the very list the user is
    // selecting in.
    connect(SelectFrom, &QListWidget::itemSelectionChanged, this, [this] {
        if (showing_) return;
        choices_.SelectFromClicked(SelectedRows(SelectFrom));
        ShowButtons();
    });
    connect(Include, &QListWidget::itemSelectionChanged, this, [this] {
        if (showing_) return;
        choices_.IncludeClicked(SelectedRows(Include));
        ShowButtons();
    });
    // The move buttons change what the two lists hold, so the whole window is redrawn from
    // choices_.
    connect(BUT_Add, &QPushButton::clicked, this, [this] {
        choices_.Add();
        Show();
    });
    connect(BUT_Remove, &QPushButton::clicked, this, [this] {
        choices_.Remove();
        Show();
    });
    connect(BUT_All, &QPushButton::clicked, this, [this] {
        choices_.All();
        Show();
    });
    connect(BUT_None, &QPushButton::clicked, this, [this] {
        choices_.None();
        Show();
    });

    auto* side = new QVBoxLayout;
    BUT_Ok = new QPushButton("&Ok", this);
    BUT_Ok->setObjectName("BUT_Ok");
    // Ok is the default button, the one Enter presses.
    BUT_Ok->setDefault(true);
    BUT_Cancel = new QPushButton("&Cancel", this);
    BUT_Cancel->setObjectName("BUT_Cancel");
    BUT_Cancel->setAutoDefault(false);
    BUT_Help = new QPushButton("&Help", this);
    BUT_Help->setObjectName("BUT_Help");
    BUT_Help->setAutoDefault(false);
    side->addWidget(BUT_Ok);
    side->addWidget(BUT_Cancel);
    side->addWidget(BUT_Help);
    side->addStretch();
    layout->addLayout(side);
    connect(BUT_Ok, &QPushButton::clicked, this, &Export::Ok);
    // Cancel goes through the overridden reject, the same path QDialog takes for Esc and the close
    // box.
    connect(BUT_Cancel, &QPushButton::clicked, this, &Export::reject);
    connect(BUT_Help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
}

void Export::Show() {
    // While showing_ is set, the handlers Build connected ignore the toggled, currentTextChanged
    // and itemSelectionChanged signals the updates below raise.
    showing_ = true;
    LAB_ExportObject->setText(choices_.ObjectName());
    const QString type = choices_.Type();
    CB_Delimited->setChecked(type == QLatin1String("D"));
    CB_Fixed->setChecked(type == QLatin1String("F"));
    CB_XML->setChecked(type == QLatin1String("X"));
    CB_Excel->setChecked(type == QLatin1String("E"));
    TXT_DelimChar->setEditText(choices_.delimiterText);
    TXT_TextSep->setEditText(choices_.qualifierText);
    const bool boxes = choices_.BoxesEnabled();
    TXT_DelimChar->setEnabled(boxes);
    TXT_TextSep->setEnabled(boxes);
    // Both lists are rebuilt from choices_ each time, together with the selections choices_
    // remembers for them.
    FillList(SelectFrom, choices_.SelectFrom(), choices_.selectedFrom);
    FillList(Include, choices_.Include(), choices_.selectedInclude);
    ShowButtons();
    showing_ = false;
}

void Export::ShowButtons() {
    BUT_Add->setEnabled(choices_.addEnabled);
    BUT_Remove->setEnabled(choices_.removeEnabled);
    BUT_All->setEnabled(choices_.allEnabled);
    BUT_None->setEnabled(choices_.noneEnabled);
}

void Export::Ok() {
    // When choices_ refuses the Ok, the dialog stays open and shows the choices again. Focus then
    // goes to the box FocusControl names; any other name leaves focus where it was.
    if (choices_.Ok()) {
        accept();
        return;
    }
    Show();
    const QString focus = choices_.FocusControl();
    if (focus == QLatin1String("TXT_DelimChar")) TXT_DelimChar->setFocus();
    if (focus == QLatin1String("TXT_TextSep")) TXT_TextSep->setFocus();
}

void Export::reject() {
    // choices_.Cancel runs only while Stored() is false. Either way the dialog then closes as
    // rejected.
    if (!choices_.Stored()) choices_.Cancel();
    QDialog::reject();
}

}  // namespace kv
