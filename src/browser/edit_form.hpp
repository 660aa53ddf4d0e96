#pragma once
// The scratch editor: a small modal text editor for one report.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace fv {

class TEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);

    void EditOKClick();

private:
    QPlainTextEdit* EditMemo;
    QPushButton* EditOK;
};

}  // namespace fv
