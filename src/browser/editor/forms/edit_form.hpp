#pragma once
// The scratch editor: a small modal text editor for one report. The report's
// bytes are shown through the code page 437 table and given back line by line
// as the same bytes.
#include "browser/editor/edit_text.hpp"

#include <QDialog>

#include <cstddef>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace fv {

class TEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);

    // The whole "ScratchX" command on a report file (baseFolder + name): the
    // report in the editor, shown modally; on OK its lines replace the file
    // (atomically) and the odds tables of the report are re-priced. Returns
    // whether the report was rewritten.
    bool EditReport(const std::string& baseFolder, const std::string& name);

    // Puts every line of the file into the editor, the text after a 0x1A too
    // (a CR before an LF ends the line with it; any other byte is kept).
    // Throws std::runtime_error, the editor unchanged, for a report past the
    // editor's limits.
    void LoadFile(const std::string& path);
    // The editor's lines as code page 437 bytes.
    std::vector<std::string> Lines() const;

    void EditOKClick();

private:
    QPlainTextEdit* EditMemo;
    QPushButton* EditOK;
    std::size_t loadedEndMarks_ = 0;
};

}  // namespace fv
