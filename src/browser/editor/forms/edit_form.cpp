#include "browser/editor/forms/edit_form.hpp"

#include "browser/editor/edit_text.hpp"
#include "browser/editor/odds_rescaler.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/widgets/text_view.hpp"

#include <QPlainTextEdit>
#include <algorithm>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace fv {

TEditForm::TEditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("EditForm");
    setWindowTitle("Edit");
    EditMemo = new QPlainTextEdit(this);
    EditMemo->setObjectName("EditMemo");
    EditMemo->setFixedSize(660, 420);
    StyleReportTextView(EditMemo, QColor(0, 0, 128), QColor(0xD3, 0xD3, 0xD3));
    EditMemo->setAccessibleName("Report text");
    EditMemo->setAccessibleDescription("Mark an entry's row with ! and press OK to strike it out.");
    // Tab goes on to OK: a report holds no tabs.
    EditMemo->setTabChangesFocus(true);
    EditOK = new QPushButton("OK", this);
    EditOK->setObjectName("EditOK");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EditMemo);
    layout->addWidget(EditOK, 0, Qt::AlignLeft);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(EditOK, &QPushButton::clicked, this, &TEditForm::EditOKClick);
}

bool TEditForm::EditReport(const std::string& baseFolder, const std::string& name)
{
    const std::string path = CaselessPath(baseFolder, name);
    LoadFile(path);
    if (exec() != QDialog::Accepted)
        return false;
    LineWriter out(path, OutFile::Replace::Atomically);
    for (const std::string& line : Lines())
        out.WriteLine(line);
    out.Commit();
    RescaleOdds(baseFolder, name);
    return true;
}

void TEditForm::LoadFile(const std::string& path)
{
    std::string text = ReadEditText(path);
    loadedEndMarks_ = static_cast<std::size_t>(std::count(text.begin(), text.end(), kEndOfFileByte));
    EditMemo->setPlainText(Cp437ToQString(text));
}

std::vector<std::string> TEditForm::Lines() const
{
    // Block by block: the document's plain-text export would turn the glyph
    // of byte 0xFF (a no-break space) into a blank.
    std::vector<std::string> lines;
    const QTextDocument* document = EditMemo->document();
    if (document->isEmpty())
        return lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines.push_back(QStringToCp437(block.text()));
    return lines;
}

void TEditForm::EditOKClick()
{
    // A byte 0x1A (shown as an arrow) ends a report for every reader of
    // report files: one typed in would cut the report at the next close. The
    // end marks the report already had stay as they were.
    std::size_t marks = 0;
    for (const std::string& line : Lines())
        marks += static_cast<std::size_t>(std::count(line.begin(), line.end(), kEndOfFileByte));
    if (marks > loadedEndMarks_) {
        ShowMessage(this, "A report cannot hold the arrow character of byte 1A: it would end the report there. "
                          "Replace it, then choose OK again.");
        return;
    }
    accept();
}

}  // namespace fv
