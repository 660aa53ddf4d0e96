#pragma once
// The settings a job on the current printer goes with, as the printer set-up
// confirmed them: the paper and how the sheets lie on it, the copies, the
// sides, the order of the pages and the queue's own options chosen there.
// Plain values, so that the set-up dialog (Qt), the printer list and the
// spoolers (the printing library) share one record of them.
#include <optional>
#include <string>
#include <vector>

namespace fv {

enum class PaperOrientation { Portrait, Landscape };

// How the sheets are printed: as the printer does unless told, on one side,
// or on both sides turned about the long or the short edge.
enum class Sides { PrinterDefault, OneSided, LongEdge, ShortEdge };

// A job option as the printing system names it ("copies", "number-up", ...).
struct JobOption {
    std::string name;
    std::string value;

    bool operator==(const JobOption&) const = default;
};

// The margins of the page, in points.
struct PageMargins {
    double left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const PageMargins&) const = default;
};

struct PrinterSettings {
    // The paper's name as the printing system knows it ("Letter", "A4",
    // "Legal" ...); empty: the printer's own default paper.
    std::string paperName;
    PaperOrientation orientation = PaperOrientation::Portrait;
    // None: the printer's own margins for the paper.
    std::optional<PageMargins> margins;
    // Every copy is the whole job, in order.
    int copies = 1;
    Sides sides = Sides::PrinterDefault;
    bool lastPageFirst = false;
    // The queue's own options chosen in the set-up's properties (pages per
    // sheet, the job options, the driver's options), as the printing system
    // names them, in the order chosen.
    std::vector<JobOption> queueOptions;

    bool operator==(const PrinterSettings&) const = default;
};

}  // namespace fv
