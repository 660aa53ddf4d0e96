// The options dialog, opened from the main window's menu and answered while it
// is modal.
#include "support/program_fixture.hpp"
#include "platform/widgets/up_down.hpp"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace fv {
namespace {

// Runs the options dialog against a program started afresh for each test and checks what closing
// it leaves behind. A test passes Open a callback that works the dialog's widgets and then ends it
// with Ok or CloseBox. The expectations after Open read the stored settings and the rebuilt or
// untouched report list, which share the one program object. Checks on the dialog's own widgets
// belong inside the callback, while the form is open.
class OptionsDialog : public ShownProgram {
protected:
    void SetUp() override
    {
        StartShown();
        // A fatal failure here makes the test framework skip the test body, so tests may use row 0
        // of the list without checking.
        ASSERT_GT(program->list().itemCount(), 0);
    }

    // Opens the dialog through the menu command; `act` runs while it is open and
    // must close it (OK or the close box).
    void Open(const std::function<void(TOptionsForm&)>& act)
    {
        WhileOpen<TOptionsForm>([this] { Trigger("OptionsMenu"); }, act);
    }
    // These lookups go by object name, and findChild returns null for a name it cannot find, so
    // the strings must match the form's.
    static QListWidget& Tracks(TOptionsForm& d) { return *d.findChild<QListWidget*>("TrackOptions"); }
    static QListWidget& Kinds(TOptionsForm& d) { return *d.findChild<QListWidget*>("ReportOptions"); }
    static UpDown& EMaxUpDown(TOptionsForm& d) { return *d.findChild<UpDown*>("emaxupdown"); }
    static void Ok(TOptionsForm& d) { QTest::mouseClick(d.findChild<QPushButton*>("OptionsOk"), Qt::LeftButton); }
    // QDialog turns a click on the window's close box into reject(), so calling it takes the same
    // path.
    static void CloseBox(TOptionsForm& d) { d.reject(); }
    static void SetKind(TOptionsForm& d, int row, bool on)
    {
        Kinds(d).item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
};

TEST_F(OptionsDialog, ShowsTheDefaultsAndOkStoresThemCleaned)
{
    Open([](TOptionsForm& d) {
        EXPECT_EQ(d.windowTitle(), "Options");
        EXPECT_EQ(Kinds(d).count(), 4);
        EXPECT_EQ(Kinds(d).item(0)->text(), "(A)  Furlview-A");
        // Rows 0 to 2 must be checked and row 3 not, which is the "AXE" stored after OK.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(Kinds(d).item(row)->checkState() == Qt::Checked, row < 3);
        // Fatal because item() returns null past the end, and the loop below dereferences 25 rows.
        ASSERT_EQ(Tracks(d).count(), 25);
        EXPECT_EQ(Tracks(d).item(0)->text().toStdString(), "(A) Tam                 ");
        for (int row = 0; row < 25; ++row)
            EXPECT_EQ(Tracks(d).item(row)->checkState(), Qt::Checked);
        EXPECT_EQ(d.findChild<QLabel*>("emaxpanel")->text(), "7");
        Ok(d);
    });
    EXPECT_EQ(program->state.settings.ReportKinds, "AXE");
    // The 25 checked rows give the letters A to Y.
    EXPECT_EQ(program->state.settings.TrackLetters, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_FALSE(program->state.settings.RelimitPending);
}

TEST_F(OptionsDialog, NoKindsLeavesAnEmptyList)
{
    Open([](TOptionsForm& d) {
        for (int row = 0; row < 4; ++row)
            SetKind(d, row, false);
        Ok(d);
    });
    EXPECT_EQ(program->state.settings.ReportKinds, "");
    EXPECT_EQ(program->list().itemCount(), 0);
    EXPECT_EQ(program->list().selectedRow(), -1);
}

TEST_F(OptionsDialog, MarksCarryOverAndNewReportsGetTheDefault)
{
    ReportList& list = program->list();
    // Copied as text because the rebuild moves rows; the report is found again by this text.
    std::string kept = list.itemText(0);
    list.setChecked(0, false);
    Open([](TOptionsForm& d) {
        SetKind(d, 3, true);  // add the B reports
        Ok(d);
    });
    EXPECT_EQ(program->state.settings.ReportKinds, "AXEB");
    int row = RowOf(kept);
    ASSERT_GE(row, 0);
    EXPECT_FALSE(list.isChecked(row));  // the user's mark survived the rebuild
    // B reports head the list although B comes last in ReportKinds, so the report from row 0 has
    // moved down.
    ASSERT_EQ(list.itemText(0)[0], 'B');
    for (int r = 0; r < list.itemCount(); ++r) {
        std::string text = list.itemText(r);
        // X reports were listed before and keep their cleared marks, while the new B reports
        // arrive checked. Blank spacer rows are skipped.
        if (!text.empty() && (text[0] == 'B' || text[0] == 'X')) {
            EXPECT_EQ(list.isChecked(r), text[0] == 'B') << text;
        }
    }
    // The selected report stays selected and on view.
    EXPECT_EQ(list.itemText(list.selectedRow()), kept);
    EXPECT_EQ(program->state.CurrentViewFile, profile.Base(kept));
}

TEST_F(OptionsDialog, SpacerSelectedBeforeOkSelectsTheLastSpacerAfter)
{
    ReportList& list = program->list();
    int spacer = -1;
    for (int row = 0; row < list.itemCount() && spacer < 0; ++row)
        if (list.itemText(row).empty())
            spacer = row;
    ASSERT_GE(spacer, 0);
    std::string viewer = program->form->ViewerText();
    list.selectFromCode(spacer);
    Open([](TOptionsForm& d) { Ok(d); });
    int lastSpacer = -1;
    // No early exit here, so the last blank row wins; spacers share the same empty text and cannot
    // be told apart by it.
    for (int row = 0; row < list.itemCount(); ++row)
        if (list.itemText(row).empty())
            lastSpacer = row;
    EXPECT_EQ(list.selectedRow(), lastSpacer);
    EXPECT_EQ(program->form->ViewerText(), viewer);
}

TEST_F(OptionsDialog, CloseBoxKeepsOnlyTheUpDownsValue)
{
    // Cleared first, so the check below shows that closing did not set it.
    program->state.settings.RelimitPending = false;
    // Kept only to compare addresses: a rebuilt list would hold another item in row 0.
    QListWidgetItem* before = program->list().item(0);
    Open([](TOptionsForm& d) {
        SetKind(d, 0, false);
        EMaxUpDown(d).stepUp();
        EMaxUpDown(d).stepUp();
        EXPECT_EQ(d.findChild<QLabel*>("emaxpanel")->text(), "9");
        CloseBox(d);
    });
    // Two steps from 7 give 9, which outlives the rejection, while the unchecked kind in row 0 is
    // dropped.
    EXPECT_EQ(program->state.settings.EMax, 9);
    EXPECT_EQ(program->state.settings.ReportKinds, "AXE");
    EXPECT_FALSE(program->state.settings.RelimitPending);
    EXPECT_EQ(program->list().item(0), before);  // not rebuilt
}

TEST_F(OptionsDialog, UpDownAwayAndBackMeansNoRelimit)
{
    Open([](TOptionsForm& d) {
        EMaxUpDown(d).stepUp();
        EMaxUpDown(d).stepDown();
        Ok(d);
    });
    EXPECT_EQ(program->state.settings.EMax, 7);
    // 7 to 8 and back to 7 is no net change, so passing through another value does not count.
    EXPECT_FALSE(program->state.settings.RelimitPending);

    Open([](TOptionsForm& d) {
        // Six steps take 7 down to 1, and the other fourteen must leave it there.
        for (int i = 0; i < 20; ++i)
            EMaxUpDown(d).stepDown();  // stops at 1
        Ok(d);
    });
    EXPECT_EQ(program->state.settings.EMax, 1);
    EXPECT_TRUE(program->state.settings.RelimitPending);
}

TEST_F(OptionsDialog, ClearingAllTracksListsNothing)
{
    Open([](TOptionsForm& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("ClearAllTracks"), Qt::LeftButton);
        Ok(d);
    });
    EXPECT_EQ(program->state.settings.TrackLetters, "");
    // The report kinds were not touched, so clearing the tracks alone is enough to empty the list.
    EXPECT_EQ(program->list().itemCount(), 0);
}

}  // namespace
}  // namespace fv
