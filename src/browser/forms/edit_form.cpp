#include "browser/forms/edit_form.hpp"

#include "browser/odds_rescaler.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/widgets/text_view.hpp"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace fv {

namespace {

// The file's bytes with each line ended by a lone LF, the last line's ending
// left off, as the editor holds its lines.
std::string ReadEditText(const std::string& path)
{
    InFile in(path);
    std::string bytes;
    char buffer[64 * 1024];
    while (std::size_t n = in.Read(buffer, sizeof buffer))
        bytes.append(buffer, n);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text.push_back(bytes[i]);
    }
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

}  // namespace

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
    EditMemo->setPlainText(Cp437ToQString(ReadEditText(path)));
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
    accept();
}

}  // namespace fv
