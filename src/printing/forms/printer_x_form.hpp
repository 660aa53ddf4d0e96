#pragma once
// The "PCL Printer Options" dialog: the choice of printer for every print
// path (it sets the platform's current printer) and the "Duplex" and "Legal"
// options of the PCL jobs. Created once at start-up and hidden, not destroyed,
// between showings, so its controls keep their states for the whole run.
#include "state/settings.hpp"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;

namespace fv {

class PrinterList;
// The installed printers as the dialog sees them (the control named
// PrinterList is the dialog's printer box).
using InstalledPrinters = PrinterList;

class TPrinterXForm : public QDialog {
    Q_OBJECT

public:
    // The dialog chooses among `printers`, the program's current printer.
    explicit TPrinterXForm(InstalledPrinters& printers, QWidget* parent = nullptr);

    // The "Legal" and "Duplex" boxes as they stand.
    PaperOptions Paper() const;
    // The list position the dialog last confirmed (or found when it filled
    // its printer items); -1 for none.
    int SavedPrinterIndex() const { return savedPrinterIndex_; }
    // The printers the dialog chooses among: the program's current printer.
    InstalledPrinters& Printers() const { return printers_; }

public slots:
    // "OK": the selected printer (or the default one, with none selected)
    // becomes current, and the dialog closes.
    void SelectOKClick();

    // The first showing fills the printer items, before the dialog appears,
    // when the list was not read at the dialog's creation.
    void setVisible(bool visible) override;

protected:
    // Every way of closing ends here ("OK", the close box, Escape): the list
    // shows the confirmed printer again, so a choice made without "OK" is
    // forgotten.
    void done(int result) override;

private:
    // One radio item for each printer of the list, once; the current
    // printer's item selected.
    void FillPrinterItems();
    void SelectPrinterItem(int index);

    InstalledPrinters& printers_;
    QGroupBox* PrinterList = nullptr;
    QButtonGroup* printerButtons_ = nullptr;
    QWidget* printerItems_ = nullptr;
    bool printerItemsFilled_ = false;
    QPushButton* SelectOK = nullptr;
    QCheckBox* DuplexBox = nullptr;
    QCheckBox* LegalBox = nullptr;
    QGroupBox* Darkness = nullptr;
    QButtonGroup* darknessButtons_ = nullptr;
    int savedPrinterIndex_ = -1;
};

}  // namespace fv
