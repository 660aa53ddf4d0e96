#include "platform/widgets/text_view.hpp"

#include <QPlainTextEdit>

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

}  // namespace fv
