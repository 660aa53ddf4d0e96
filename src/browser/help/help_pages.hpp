#pragma once
// The help pages of the "?" menu: a page for each report kind (the kinds'
// table names its file and the text it is written from at start), and the
// page that fits the report on view.
namespace fv {

struct ReportKind;
struct RunState;

// The kind of the report on view, by its file name under the base folder;
// null when what is on view is no report of a kind (a help page, nothing yet).
const ReportKind* KindOnView(const RunState& state);

}  // namespace fv
