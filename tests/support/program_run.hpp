#pragma once
// The built program run as a child process the way a timer or a shell runs
// it: without a display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are
// removed from its environment), with the test's profile and runtime folder.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fv {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not end normally
    std::string out, err;
};

// Runs the program with args; env sets (or, with an empty value, removes)
// variables of its environment, and outToFile sends its standard output to
// that file. A program that does not end in time fails the test.
inline ProgramRun RunProgram(const QStringList& args, const std::map<QString, QString>& env = {},
                             const QString& outToFile = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    for (const auto& [name, value] : env) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outToFile.isEmpty())
        process.setStandardOutputFile(outToFile);
    process.start(FV_PROGRAM, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << args.join(' ').toStdString();
    ProgramRun run;
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

}  // namespace fv
