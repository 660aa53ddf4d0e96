#pragma once
// The program's windows started on the sample day of a throw-away profile
// (sampleday/sample_profile.hpp), as the program entry starts them, with no
// printer, for the tools that take pictures of them.
#include "app/windows.hpp"
#include "browser/window/forms/main_form.hpp"
#include "browser/list/forms/report_list.hpp"
#include "platform/cups/printers.hpp"
#include "state/run_state.hpp"

namespace fv {

struct SampleWindows {
    RunState state;
    FixedPrinterList printers{{}, ""};
    ProgramWindows windows;

    SampleWindows()
    {
        windows = MakeWindows(state, printers);
        StartRun(state, windows);
        windows.main->show();
    }
    TMainForm& form() { return *windows.main; }

    // Selects the first report of a kind and shows it, as a click does.
    void ShowFirst(char kind)
    {
        ReportList& list = form().reportList();
        for (int row = 0; row < list.itemCount(); ++row)
            if (list.itemText(row).rfind(std::string(1, kind), 0) == 0) {
                list.selectFromCode(row);
                form().ShowInViewer(list.itemText(row));
                return;
            }
    }
};

}  // namespace fv
