#include "app/command_line.hpp"
#include "app/headless.hpp"
#include "app/identity.hpp"
#include "app/program.hpp"
#include "platform/widgets/window_system.hpp"
#include "product.hpp"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

int main(int argc, char** argv)
{
    // Help, version and a refused option are answered before anything needs
    // a display.
    const fv::CommandLine line = fv::ParseCommandLine({argv + 1, argv + argc});
    if (std::optional<int> status = fv::AnswerCommandLine(line, stdout, stderr))
        return *status;
    // --print, --pdf and --list: no window, no display.
    if (line.Headless())
        return fv::RunHeadlessProgram(argv[0], line);

    // A day file named relative to where the command was given, which a
    // running copy that takes it over does not know.
    std::string dayFile = line.dayFile;
    if (!dayFile.empty()) {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(dayFile, error);
        if (!error)
            dayFile = absolute.string();
    }

    // The tree is locked, or the day file handed over to the copy that holds
    // it, before any display is needed: a shell without one can still hand
    // a file to the window.
    const fv::WindowStart start = fv::BeginWindowStart(dayFile);
    if (start.outcome == fv::WindowStart::Outcome::HandedOver)
        return 0;
    // Without a display there is no window: one line says why, and nothing
    // of the day has been touched.
    const bool refused = start.outcome == fv::WindowStart::Outcome::Refused;
    auto windowSystem = std::make_unique<fv::WindowSystemStart>([refused](const std::string& reason) {
        fv::WriteAll(stderr, std::string(fv::kCommandName) + ": " +
                                 (refused ? std::string(fv::kOneInstanceMessage)
                                          : "cannot open the window: " + reason) +
                                 "\n");
    });
    QApplication app(argc, argv);
    windowSystem.reset();
    fv::SetApplicationIdentity();
    return fv::RunFurlview(app, start, dayFile);
}
