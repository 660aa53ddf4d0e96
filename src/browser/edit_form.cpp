#include "browser/edit_form.hpp"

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
    EditMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    EditMemo->setFont(font);
    QPalette pal = EditMemo->palette();
    pal.setColor(QPalette::Base, QColor(0xD3, 0xD3, 0xD3));
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    EditMemo->setPalette(pal);
    EditOK = new QPushButton("OK", this);
    EditOK->setObjectName("EditOK");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EditMemo);
    layout->addWidget(EditOK, 0, Qt::AlignLeft);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(EditOK, &QPushButton::clicked, this, &TEditForm::EditOKClick);
}

void TEditForm::EditOKClick()
{
    accept();
}

}  // namespace fv
