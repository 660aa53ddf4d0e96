// What a screen reader finds in the windows, and colours that read in a
// light and a dark theme.
#include "browser/help/forms/about_box.hpp"
#include "browser/find/forms/find_bar.hpp"
#include "platform/widgets/colours.hpp"
#include "platform/widgets/menu_spacer.hpp"
#include "platform/widgets/up_down.hpp"
#include "browser/editor/forms/edit_form.hpp"
#include "printing/forms/preview_form.hpp"
#include "printing/forms/printer_x_form.hpp"
#include "printing/forms/sheet_view.hpp"
#include "schedule/forms/simo_opts_form.hpp"
#include "support/dark_palette.hpp"
#include "support/program_fixture.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace fv {
namespace {

std::string Name(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name).toStdString() : std::string();
}

// A part a composite control draws for itself (the scroll bars, headers and
// viewport of a list, a text field's clear button): read through its owner.
bool PartOfAView(const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(up))
            return qobject_cast<const QScrollBar*>(widget) || qobject_cast<const QHeaderView*>(widget) ||
                   widget->objectName() == "qt_scrollarea_viewport";
    return false;
}

// Something the user can reach with Tab or act on with the mouse.
bool Interactive(const QWidget* widget)
{
    if (widget->focusPolicy() != Qt::NoFocus)
        return true;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const UpDown*>(widget) || widget->objectName() == "SpinFont";
}

class ScreenReader : public ShownProgram {
protected:
    void SetUp() override
    {
        StartShown(std::nullopt, printers);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
        // The find bar's controls are walked too, and the About box.
        QTest::keyClick(program->form, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        program->Trigger("AboutMenu");
    }
    void TearDown() override { program.reset(); }

    std::vector<QWidget*> Windows()
    {
        ProgramWindows& w = program->windows;
        std::vector<QWidget*> windows{w.main.get(), w.options, w.edit, w.printerX, w.simoOpts};
        if (auto* about = program->form->findChild<TAboutBox*>())
            windows.push_back(about);
        EXPECT_EQ(windows.size(), 6u);
        return windows;
    }

    FixedPrinterList printers{{"FurlA", "FurlB"}, "FurlA"};
};

TEST_F(ScreenReader, EveryControlOfEveryWindowHasAName)
{
    std::vector<std::string> unnamed;
    int walked = 0;
    for (QWidget* window : Windows())
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!Interactive(widget) || PartOfAView(widget))
                continue;
            ++walked;
            if (Name(widget).empty())
                unnamed.push_back(window->objectName().toStdString() + "/" + widget->objectName().toStdString() +
                                  " (" + widget->metaObject()->className() + ")");
        }
    EXPECT_GT(walked, 40);
    EXPECT_EQ(unnamed, std::vector<std::string>{});

    // The menus: every item named, but for the bar's spacers, which are hidden
    // (also in the menu of the bar's overflow button).
    QMenuBar* bar = program->form->menuBar();
    QAccessibleInterface* barReader = QAccessible::queryAccessibleInterface(bar);
    ASSERT_EQ(barReader->childCount(), bar->actions().size());
    int spacers = 0;
    for (int i = 0; i < barReader->childCount(); ++i) {
        QAccessibleInterface* item = barReader->child(i);
        if (IsMenuBarSpacer(bar->actions()[i])) {
            ++spacers;
            EXPECT_TRUE(item->state().invisible) << i;
            EXPECT_EQ(item->role(), QAccessible::Separator) << i;
        } else {
            EXPECT_FALSE(item->text(QAccessible::Name).isEmpty()) << i;
            EXPECT_FALSE(item->state().invisible) << i;
        }
    }
    EXPECT_EQ(spacers, 28);
    for (QMenu* menu : program->form->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            EXPECT_TRUE(action->isSeparator() || IsMenuBarSpacer(action) || !action->text().isEmpty())
                << menu->title().toStdString();
}

// The print preview too: its controls, its page field reading "Page 1 of N",
// the thumbnails as pages.
TEST_F(ScreenReader, EveryControlOfThePreviewHasAName)
{
    state().Print.mode = 7;
    WhileOpen<TPreviewForm>([this] { program->Trigger("PreviewMenu"); }, [](TPreviewForm& preview) {
        std::vector<std::string> unnamed;
        int walked = 0;
        for (QWidget* widget : preview.findChildren<QWidget*>()) {
            if (!Interactive(widget) || PartOfAView(widget))
                continue;
            ++walked;
            if (Name(widget).empty())
                unnamed.push_back(widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ")");
        }
        EXPECT_GE(walked, 16);
        EXPECT_EQ(unnamed, std::vector<std::string>{});
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(preview.findChild<QWidget*>("PreviewPage"));
        EXPECT_EQ(page->text(QAccessible::Name).toStdString(), "Page");
        EXPECT_EQ(page->text(QAccessible::Value).toStdString().rfind("Page 1 of ", 0), 0u)
            << page->text(QAccessible::Value).toStdString();
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&preview.Thumbnails());
        ASSERT_GT(strip->childCount(), 2);
        EXPECT_EQ(strip->child(1)->text(QAccessible::Name).toStdString(), "Page 2");
        preview.reject();
    });
}

TEST_F(ScreenReader, ListRowsReadTheirReportAndMarkAndSpacersAreSkipped)
{
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&list());
    ASSERT_EQ(reader->role(), QAccessible::List);
    EXPECT_EQ(reader->text(QAccessible::Name).toStdString(), "Reports");
    ASSERT_EQ(reader->childCount(), list().itemCount());
    const int report = Report(0);
    const int spacer = FirstSpacer();
    ASSERT_GE(spacer, 0);

    QAccessibleInterface* row = reader->child(report);
    EXPECT_EQ(row->text(QAccessible::Name).toStdString(), list().itemText(report));
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_TRUE(row->state().checkable);
    EXPECT_TRUE(row->state().checked);
    EXPECT_FALSE(row->state().invisible);
    EXPECT_EQ(reader->indexOfChild(row), report);
    // The mark as it stands, also when set from the list or by the reader.
    list().setChecked(report, false);
    EXPECT_FALSE(row->state().checked);
    row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(list().isChecked(report));

    QAccessibleInterface* blank = reader->child(spacer);
    EXPECT_TRUE(blank->state().invisible);
    EXPECT_FALSE(blank->state().checkable);
    EXPECT_TRUE(blank->text(QAccessible::Name).isEmpty());
    // Taking the selection to it is still what a click does: it is selected
    // and the viewer keeps its report.
    const std::string shown = Viewer();
    blank->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(list().selectedRow(), spacer);
    EXPECT_EQ(Viewer(), shown);
    EXPECT_TRUE(reader->child(spacer)->state().selected);
}

TEST_F(ScreenReader, ThePrintModeUpDownIsASpinBoxReadingTheMode)
{
    auto* upDown = program->form->findChild<UpDown*>("FontSelect");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(upDown);
    EXPECT_EQ(reader->role(), QAccessible::SpinBox);
    EXPECT_EQ(reader->text(QAccessible::Name).toStdString(), "Print mode");
    EXPECT_EQ(reader->text(QAccessible::Value).toStdString(), "WIN Portrait 7pt");
    ASSERT_NE(reader->valueInterface(), nullptr);
    reader->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(state().Print.mode, 1);  // as a click on the upper arrow
    EXPECT_EQ(reader->text(QAccessible::Value).toStdString(), "WIN *reserved*");
    reader->valueInterface()->setCurrentValue(0);
    EXPECT_EQ(state().Print.mode, 7);
    EXPECT_EQ(form().findChild<QLabel*>("SpinFont")->text().toStdString(), "     PCL Landscape 6pt       ");

    // "Darkness" says that the printer's panel sets it.
    EXPECT_NE(program->windows.printerX->findChild<QWidget*>("Darkness")->toolTip().indexOf("printer's own panel"), -1);
}

// The colours of the viewer and the list as they are drawn: the background
// is the commonest colour of a stretch of text, the text the colour in it
// that stands out most.
double DrawnContrast(QWidget* widget, const QRect& stretch)
{
    const QImage image = widget->grab(stretch).toImage();
    std::map<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++count[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto [rgb, n] : count)
        if (n > most)
            most = n, background = rgb;
    double best = 1;
    for (auto [rgb, n] : count)
        best = std::max(best, ContrastRatio(QColor::fromRgb(rgb), QColor::fromRgb(background)));
    return best;
}

enum class Theme { Light, DarkAtStart, DarkWhileRunning };
struct ThemeCase {
    const char* name;
    Theme theme;
};
void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }

class Colours : public ShownProgram, public ::testing::WithParamInterface<ThemeCase> {
protected:
    void SetUp() override
    {
        styleName_ = QApplication::style()->name();
        palette_ = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        if (GetParam().theme == Theme::DarkAtStart)
            QApplication::setPalette(DarkFusionPalette());
        StartShown();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
        if (GetParam().theme == Theme::DarkWhileRunning)
            QApplication::setPalette(DarkFusionPalette());
        list().selectFromCode(-1);  // every row drawn as it is, not as selected
        QTest::qWait(20);
    }
    void TearDown() override
    {
        program.reset();
        QApplication::setPalette(palette_);
        QApplication::setStyle(QStyleFactory::create(styleName_));
    }

    QString styleName_;
    QPalette palette_;
};

TEST_P(Colours, TheViewerAndTheListReadAtLeastFourAndAHalfToOne)
{
    auto* viewer = form().findChild<QPlainTextEdit*>("MainMemo");
    const QRect text(0, 0, viewer->viewport()->width(), 200);
    EXPECT_GE(DrawnContrast(viewer->viewport(), text), kReadableContrast);

    const QRect row = list().visualItemRect(list().item(Report(0)));
    const QRect name = row.adjusted(row.height() + 4, 0, 0, 0);  // right of the check box
    EXPECT_GE(DrawnContrast(list().viewport(), name), kReadableContrast);

    if (GetParam().theme == Theme::Light) {
        // The look of a light theme: black on the window colour, navy names.
        const QPalette& shown = viewer->palette();
        EXPECT_EQ(shown.color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(shown.color(QPalette::Base), QApplication::palette().color(QPalette::Window));
        EXPECT_EQ(list().palette().color(QPalette::Text), QColor(0, 0, 128));
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, Colours,
                         ::testing::Values(ThemeCase{"Light", Theme::Light}, ThemeCase{"DarkAtStart", Theme::DarkAtStart},
                                           ThemeCase{"DarkWhileRunning", Theme::DarkWhileRunning}),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv
