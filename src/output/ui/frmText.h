#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kv {

struct AppContext;

// The "Tournament Rules", "Tournament Prizes" or "Tournament News" window: the kind's text typed
// into the pool (at most 1000 characters) or kept in a text file, with buttons to browse for the
// file and to open it in the text editor. Ok stores both entries and the chosen source.
class frmText : public QDialog {
    Q_OBJECT
public:
    // kind: 'R' Rules, 'P' Prizes, 'N' News.
    frmText(AppContext& ctx, QChar kind, QWidget* parent = nullptr);

    // "T" typed text, "F" text file, while the window is open.
    QString TextSource;
    void EnableTextSource();

    QRadioButton* RB_Use_Text;
    QPlainTextEdit* txtText;
    QRadioButton* RB_Use_File;
    QLineEdit* txtTextFile;
    // Where the file name leads (links followed), so the organiser sees which file is published.
    QLabel* lblResolvedPath;
    QPushButton* BUT_FindFile;
    QPushButton* BUT_EditFile;
    QPushButton* BUT_Ok;
    QPushButton* BUT_Cancel;
    QPushButton* BUT_Help;

    // The typed text's length limit, in stored characters (a line end is stored as CR LF).
    static constexpr int kMaxText = 1000;

private:
    void FileNameChanged();
    void FindFile();
    void Ok();

    AppContext& ctx_;
    QChar kind_;
    QString word_;
};

}  // namespace kv
