#include "browser/forms/edit_form.hpp"

#include "browser/odds_rescaler.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/widgets/text_view.hpp"

#include <QPlainTextEdit>
#include <algorithm>
#include <stdexcept>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace fv {

namespace {

std::string TooBigToEdit(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    return "The report " + name + " is too big for the editor: it takes reports of at most " +
           std::to_string(kMaxEditBytes / (1024 * 1024)) + " MB with lines of at most " +
           std::to_string(kMaxEditLineChars) + " characters.";
}

// The file's bytes with each line ended by a lone LF, the last line's ending
// left off, as the editor holds its lines. A report too big for the editor
// to hold and answer is refused before it is read whole.
std::string ReadEditText(const std::string& path)
{
    InFile in(path);
    std::string bytes;
    char buffer[64 * 1024];
    std::size_t lineLength = 0;
    while (std::size_t n = in.Read(buffer, sizeof buffer)) {
        bytes.append(buffer, n);
        for (std::size_t i = 0; i < n; ++i) {
            lineLength = buffer[i] == '\n' ? 0 : lineLength + 1;
            if (lineLength > kMaxEditLineChars)
                throw std::runtime_error(TooBigToEdit(path));
        }
        if (bytes.size() > kMaxEditBytes)
            throw std::runtime_error(TooBigToEdit(path));
    }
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
