// A fifth report kind is one more row of the kinds' table: its reports are
// listed in the block its row places, checked by default as the row says,
// offered in the options dialog beside the other four, and its help page is
// written at start from the embedded text its row names (this test program
// carries it) and offered in the "?" menu.
#include "platform/widgets/resources.hpp"
#include "sampleday/sample_day.hpp"
#include "state/report_kinds.hpp"
#include "support/program_fixture.hpp"

#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace fv {
namespace {

// The four kinds and the morning workouts: listed first, one column per
// track, unchecked by default, listed by default, with a help page.
const std::array<ReportKind, 5> kFiveKinds = {
    kReportKinds[0], kReportKinds[1], kReportKinds[2], kReportKinds[3],
    ReportKind{'W', "(W)  Workouts", "Help/W-Report.HLP", "W", true, 31, true, false, false, 0, KindColumns::ByTrack,
               0},
};

std::string WorkoutReport(const std::string& name)
{
    return "\x0C@" + name + "  Morning workouts\r\n\r\n  1  Lucky Arrow      4f  :48.2 b\r\n";
}

class FifthKind : public ShownProgram {
protected:
    void SetUp() override
    {
        UseReportKinds(kFiveKinds);
        std::string text = sampleday::MakeDayText({});
        text.pop_back();  // the end mark, put back after the workouts
        text += WorkoutReport("W1-Kee.R01") + WorkoutReport("W1-Aqu.R02") + WorkoutReport("W1-Aqu.R01") + "\x1A";
        sampleday::WriteRaceDataFile(profile.base(), text, 15338);
        program = std::make_unique<StartedProgram>();
        program->form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
    }
    void TearDown() override
    {
        program.reset();
        UseReportKinds({});
    }
};

TEST_F(FifthKind, IsListedCheckedOfferedAndHelpedAsItsRowSays)
{
    // Its block is the first, a column for each track, its reports unchecked;
    // the E block follows as before.
    EXPECT_EQ(state().settings.ReportKinds, "AXEW");
    const std::vector<std::string> items = program->Items();
    ASSERT_GT(items.size(), 30u);
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 3),
              (std::vector<std::string>{"W1-Aqu.R01", "W1-Aqu.R02", ""}));
    EXPECT_EQ(items[15], "W1-Kee.R01");
    for (int row : {0, 1, 15})
        EXPECT_FALSE(list().isChecked(row)) << items[static_cast<std::size_t>(row)];
    EXPECT_EQ(items[30].substr(0, 2), "E1");
    EXPECT_TRUE(list().isChecked(30));

    // The options dialog offers all five kinds, each in view, the fifth checked.
    WhileOpen<TOptionsForm>([this] { Trigger("OptionsMenu"); }, [](TOptionsForm& d) {
        QListWidget& kinds = *d.findChild<QListWidget*>("ReportOptions");
        ASSERT_EQ(kinds.count(), 5);
        EXPECT_EQ(kinds.item(4)->text(), "(W)  Workouts");
        EXPECT_EQ(kinds.item(4)->checkState(), Qt::Checked);
        for (int row = 0; row < kinds.count(); ++row)
            EXPECT_TRUE(kinds.viewport()->rect().contains(kinds.visualItemRect(kinds.item(row)))) << row;
        d.reject();
    });

    // Its help page, written at start, is in the "?" menu and is F1's page
    // while one of its reports is on view.
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Help/W-Report.HLP"), EmbeddedText("W"));
    QAction* page = form().findChild<QAction*>("WReport");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(), "W-Report");
    EXPECT_TRUE(form().findChild<QMenu*>("N1")->actions().contains(page));
    page->trigger();
    EXPECT_EQ(state().CurrentViewFile, profile.Base("Help/W-Report.HLP"));
    EXPECT_EQ(Viewer(), ReadLinesJoined(profile.Base("Help/W-Report.HLP")));
    ClickRow(0);
    EXPECT_EQ(state().CurrentViewFile, profile.Base("W1-Aqu.R01"));
    Trigger("HelpForView");
    EXPECT_EQ(state().CurrentViewFile, profile.Base("Help/W-Report.HLP"));
}

}  // namespace
}  // namespace fv
