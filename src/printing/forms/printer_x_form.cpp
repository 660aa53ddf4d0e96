#include "printing/forms/printer_x_form.hpp"

#include "platform/cups/printers.hpp"
#include "platform/widgets/busy_cursor.hpp"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>

#include <optional>

namespace fv {

TPrinterXForm::TPrinterXForm(InstalledPrinters& printers, QWidget* parent) : QDialog(parent), printers_(printers)
{
    setWindowTitle(QStringLiteral("PCL Printer Options"));
    resize(500, 300);

    // The installed printers, one radio item each, in the platform's order;
    // the items scroll when there are more than the box can show.
    PrinterList = new QGroupBox(QStringLiteral("Available Printers"), this);
    PrinterList->setObjectName(QStringLiteral("PrinterList"));
    printerButtons_ = new QButtonGroup(this);
    printerItems_ = new QWidget;
    new QVBoxLayout(printerItems_);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // the printers themselves are the Tab stop
    scroll->setWidgetResizable(true);
    scroll->setWidget(printerItems_);
    scroll->viewport()->setAutoFillBackground(false);
    printerItems_->setAutoFillBackground(false);
    auto* listLayout = new QVBoxLayout(PrinterList);
    listLayout->addWidget(scroll);

    SelectOK = new QPushButton(QStringLiteral("OK"), this);
    SelectOK->setObjectName(QStringLiteral("SelectOK"));
    DuplexBox = new QCheckBox(QStringLiteral("Duplex"), this);
    DuplexBox->setObjectName(QStringLiteral("DuplexBox"));
    LegalBox = new QCheckBox(QStringLiteral("Legal"), this);
    LegalBox->setObjectName(QStringLiteral("LegalBox"));

    // Nothing reads the darkness choice; it simply keeps what the user set.
    // The PCL stream has no command for it: the printer's own panel sets it.
    Darkness = new QGroupBox(QStringLiteral("Darkness"), this);
    Darkness->setObjectName(QStringLiteral("Darkness"));
    Darkness->setToolTip(QStringLiteral("Kept here for the printer's own panel, where darkness is set: "
                                        "the choice does not change what is printed."));
    Darkness->setAccessibleDescription(Darkness->toolTip());
    darknessButtons_ = new QButtonGroup(this);
    auto* darknessLayout = new QVBoxLayout(Darkness);
    int id = 0;
    for (const char* text : {"Light", "Medium", "Dark", "ExtraDark"}) {
        auto* item = new QRadioButton(QString::fromLatin1(text), Darkness);
        item->setObjectName(QStringLiteral("Darkness%1").arg(id));
        darknessButtons_->addButton(item, id++);
        darknessLayout->addWidget(item);
    }

    auto* side = new QVBoxLayout;
    side->addWidget(SelectOK);
    side->addWidget(DuplexBox);
    side->addWidget(LegalBox);
    side->addWidget(Darkness);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PrinterList, 3);
    layout->addLayout(side, 1);

    connect(SelectOK, &QPushButton::clicked, this, &TPrinterXForm::SelectOKClick);

    // A list not read yet is read when the dialog is first shown, not here:
    // the window must not wait for the print scheduler.
    if (printers_.IsRead())
        FillPrinterItems();
}

void TPrinterXForm::FillPrinterItems()
{
    if (printerItemsFilled_)
        return;
    printerItemsFilled_ = true;
    std::optional<BusyCursor> reading;
    if (!printers_.IsRead())
        reading.emplace();  // the print scheduler is asked now
    auto* itemLayout = static_cast<QVBoxLayout*>(printerItems_->layout());
    for (int i = 0; i < printers_.Count(); ++i) {
        auto* item =
            new QRadioButton(QString::fromStdString(printers_.Names()[static_cast<std::size_t>(i)]), printerItems_);
        item->setObjectName(QStringLiteral("PrinterList%1").arg(i));
        printerButtons_->addButton(item, i);
        itemLayout->addWidget(item);
    }
    itemLayout->addStretch(1);
    savedPrinterIndex_ = printers_.EffectiveIndex();
    SelectPrinterItem(savedPrinterIndex_);
}

void TPrinterXForm::setVisible(bool visible)
{
    if (visible)
        FillPrinterItems();
    QDialog::setVisible(visible);
}

PaperOptions TPrinterXForm::Paper() const
{
    return {LegalBox->isChecked(), DuplexBox->isChecked()};
}

void TPrinterXForm::SelectOKClick()
{
    FillPrinterItems();
    int index = printerButtons_->checkedId();
    if (index >= printers_.Count())
        index = -1;
    savedPrinterIndex_ = index;
    printers_.SetCurrent(savedPrinterIndex_);
    accept();
}

void TPrinterXForm::done(int result)
{
    SelectPrinterItem(savedPrinterIndex_);
    QDialog::done(result);
}

void TPrinterXForm::SelectPrinterItem(int index)
{
    if (QAbstractButton* item = printerButtons_->button(index)) {
        item->setChecked(true);
        return;
    }
    // No item: an exclusive group unchecks its last item only when it is
    // briefly not exclusive.
    printerButtons_->setExclusive(false);
    for (QAbstractButton* item : printerButtons_->buttons())
        item->setChecked(false);
    printerButtons_->setExclusive(true);
}

}  // namespace fv
