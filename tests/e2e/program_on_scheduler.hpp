#pragma once
// What the printing tests of the main window share: the moment they fix the
// clock at, the program started on the sample day printing on the private
// scheduler's queues, and the report list as a print job sees it.
#include "printing/print_job.hpp"
#include "sampleday/sample_day.hpp"
#include "support/local_time.hpp"
#include "support/program_fixture.hpp"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fv::e2e {

// Thursday, 09:03:07: the stamp is "    4 09:03:07".
inline LocalTime Thursday()
{
    return MakeLocalTime(2015, 11, 26, 9, 3, 7, 4);
}

// Starts the program on the sample day with the print flags given in the
// options file (one hexadecimal digit), printing on the scheduler's queues.
inline void StartOnSampleDay(TempProfile& profile, char printFlags, std::unique_ptr<StartedProgram>& program)
{
    sampleday::WriteSampleDay(profile.base(), {});
    profile.Write("QuillmarshData/Furlview/Exec/Furlview.OPT",
                  std::string("0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n") + printFlags + "7\r\n");
    program = std::make_unique<StartedProgram>(e2e::SchedulerPrinters());
    program->form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
    ASSERT_GT(program->list().itemCount(), 10);
}

// The report list as a print job sees it.
inline std::vector<ReportRow> ListedReportItems(StartedProgram& program)
{
    std::vector<ReportRow> items;
    for (int row = 0; row < program.list().itemCount(); ++row)
        items.push_back({program.list().itemText(row), program.list().isChecked(row)});
    return items;
}

}  // namespace fv::e2e
