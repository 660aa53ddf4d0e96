#pragma once
// The stages of run-stages that need no windows: the PCL composer's output of
// a print file in every layout, which a build for any system makes alike.
#include <string>

namespace fv {

// Every layout the PCL composer knows, on both papers, from the print file
// in base (a folder path ending in "/"), each kept in out as G.PCL, ...,
// GLD.PCL (legal paper, duplex).
void ComposeEveryLayout(const std::string& base, const std::string& out);

// "run-stages print FILE OUT": the PCL output of the print file FILE in every
// layout, composed in a scratch folder of its own; a failure is told on
// standard error ("run-stages: compose: ...") and the run still ends with 0,
// as every stage of run-stages does.
int RunPrintStages(const std::string& file, const std::string& out);

}  // namespace fv
