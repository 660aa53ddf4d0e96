#pragma once
// The About box of the "?" menu: the program's name, icon and version, the Qt
// it runs on, its build stamp, and the folder where the day's files live.
#include <QDialog>

#include <string>

namespace fv {

struct RunState;

// What the About box shows.
struct AboutFacts {
    std::string version;     // the program's
    std::string qtVersion;   // of the Qt library the program runs with
    std::string buildStamp;
    std::string dayFolder;   // the folder tree's base folder
};

// The facts of this run: the program's version, the loaded Qt, the build
// identifier and the run's base folder.
AboutFacts AboutFactsOf(const RunState& state);

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(const AboutFacts& facts, QWidget* parent = nullptr);
};

// Opens the About box over `parent` (window-modal; it goes when closed).
void ShowAboutBox(QWidget* parent, const AboutFacts& facts);

}  // namespace fv
