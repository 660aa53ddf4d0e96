/*
 * Lays out a text field over an OK button; the button's click runs EditOKClick, which accepts the
 * dialog and so ends a modal exec() with Accepted.
 */
#include "browser/edit_form.hpp"

#include "platform/widgets/text_view.hpp"

#include <QPlainTextEdit>
#include <QPushButton>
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
    EditOK = new QPushButton("OK", this);
    EditOK->setObjectName("EditOK");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EditMemo);
    layout->addWidget(EditOK, 0, Qt::AlignLeft);
    // Holds the dialog to its size hint, so the user cannot resize it around the fixed 660 by 420
    // field.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(EditOK, &QPushButton::clicked, this, &TEditForm::EditOKClick);
}

void TEditForm::EditOKClick()
{
    accept();
}

}  // namespace fv
