/*
 * Styles report text views and converts between a report's bytes and the text on show. Both
 * styling functions share the font and palette steps; one sets its colours once, the other gives
 * FollowPalette a callback that works them out from the view's palette.
 */
#include "platform/widgets/text_view.hpp"

#include "platform/core/view_text.hpp"
#include "platform/widgets/colours.hpp"
#include "platform/widgets/qt_text.hpp"

#include <QApplication>

namespace fv {

namespace {

void SetTextFont(QPlainTextEdit* view)
{
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    view->setFont(font);
}

void SetColours(QPlainTextEdit* view, const QColor& text, const QColor& background)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    // The selection (a found hit is one) in the theme's selection colours,
    // readable, and the same whether the view has the focus or the find bar
    // has it.
    const QPalette theme = view->parentWidget() ? view->parentWidget()->palette() : QApplication::palette(view);
    // Taken from the parent's palette where there is one: the view's own highlight is overwritten
    // below, so a later call would read back what an earlier one set.
    const HitMarks marks = HitMarksOf(theme);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, marks.current);
        palette.setColor(group, QPalette::HighlightedText, marks.currentText);
    }
    view->setPalette(palette);
}

}  // namespace

void StyleReportTextView(QPlainTextEdit* view, const QColor& text, const QColor& background)
{
    SetTextFont(view);
    SetColours(view, text, background);
}

void StyleReportTextViewOnWindow(QPlainTextEdit* view, const QColor& text)
{
    SetTextFont(view);
    FollowPalette(view, [view, text] {
        const QPalette& palette = view->palette();
        // SetColours() leaves Window and WindowText alone, so these roles can still be read as the
        // theme's after Base and Text have been set.
        const QColor background = palette.color(QPalette::Window);
        SetColours(view, ReadableOn(background, text, palette.color(QPalette::WindowText)), background);
    });
}

ReportView::ReportView(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Comes after setReadOnly(), which sets interaction flags of its own and would replace these.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void ReportView::ShowFile(const std::string& path)
{
    // The file is read before the view changes, so a read that throws leaves the former text on
    // show.
    setPlainText(Cp437ToQString(ReadViewText(path)));
}

std::string ReportView::Bytes() const
{
    return QStringToCp437(toPlainText());
}

}  // namespace fv
