#pragma once
// The scratch editor: a small modal text editor for one report. The report's
// bytes are shown through the code page 437 table and given back line by line
// as the same bytes.
#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace fv {

class TEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);

    // Puts every line of the file into the editor, the text after a 0x1A too
    // (a CR before an LF ends the line with it; any other byte is kept).
    void LoadFile(const std::string& path);
    // The editor's lines as code page 437 bytes.
    std::vector<std::string> Lines() const;

    void EditOKClick();

private:
    QPlainTextEdit* EditMemo;
    QPushButton* EditOK;
};

}  // namespace fv
