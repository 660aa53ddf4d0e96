#include "platform/widgets/text_view.hpp"

#include "platform/core/view_text.hpp"
#include "platform/widgets/qt_text.hpp"

namespace fv {

void StyleReportTextView(QPlainTextEdit* view, const QColor& text, const QColor& background)
{
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    view->setFont(font);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    view->setPalette(palette);
}

ReportView::ReportView(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
}

void ReportView::ShowFile(const std::string& path)
{
    setPlainText(Cp437ToQString(ReadViewText(path)));
}

std::string ReportView::Bytes() const
{
    return QStringToCp437(toPlainText());
}

}  // namespace fv
