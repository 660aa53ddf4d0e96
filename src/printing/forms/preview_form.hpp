#pragma once
// The print preview window: the sheets of a print job as the current print
// mode prints them, a strip of page thumbnails beside them, the page count
// and a field to go to a page, fit width / fit page / zoom in and out, one
// page or two side by side, and Print and Save as PDF of the same job. Every
// control is reached by Tab and named for screen readers; the keys: Page Up
// and Down, Home and End, Ctrl+plus and Ctrl+minus, Ctrl+P, Ctrl+S, Escape.
#include "platform/core/progress.hpp"

#include <QDialog>

#include <cstddef>
#include <functional>

class QLabel;
class QSpinBox;
class QToolButton;

namespace fv {

class PreviewSheets;
class SheetThumbnails;
class SheetView;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    // What Print and Save as PDF do: the jobs of the main window on the
    // sheets shown, their prompts over the preview window they are given.
    // Each reports its own errors.
    struct Commands {
        std::function<void(QWidget*)> print;
        std::function<void(QWidget*)> savePdf;
    };

    TPreviewForm(PreviewSheets& sheets, Commands commands, QWidget* parent);

    PreviewSheets& Sheets() { return sheets_; }
    SheetView& View() { return *view_; }
    SheetThumbnails& Thumbnails() { return *thumbnails_; }

private:
    QToolButton* Button(const char* name, const QString& text, const QString& tip);
    void GoTo(std::size_t sheet);
    void Step(int rows);
    void ShowCurrent(int sheet);
    void ShowZoom();
    void Run(const std::function<void(QWidget*)>& command);

    PreviewSheets& sheets_;
    Commands commands_;
    SheetView* view_ = nullptr;
    SheetThumbnails* thumbnails_ = nullptr;
    QSpinBox* page_ = nullptr;
    QLabel* zoom_ = nullptr;
    QToolButton* fitWidth_ = nullptr;
    QToolButton* fitPage_ = nullptr;
    QToolButton* onePage_ = nullptr;
    QToolButton* twoPages_ = nullptr;
};

// Shows the preview of the sheets over `parent`, modal, until it is closed;
// progress rests meanwhile. When a sheet cannot be laid out (its work file
// went), the preview closes and the error is thrown once it has closed.
void ShowPreview(QWidget* parent, PreviewSheets& sheets, TPreviewForm::Commands commands, Progress& progress);

}  // namespace fv
