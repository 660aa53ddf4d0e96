#include "app/command_line.hpp"
#include "app/identity.hpp"
#include "app/program.hpp"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Help, version and a refused option are answered before anything needs
    // a display.
    const fv::CommandLine line = fv::ParseCommandLine({argv + 1, argv + argc});
    if (std::optional<int> status = fv::AnswerCommandLine(line, stdout, stderr))
        return *status;

    QApplication app(argc, argv);
    fv::SetApplicationIdentity();
    return fv::RunFurlview(app);
}
