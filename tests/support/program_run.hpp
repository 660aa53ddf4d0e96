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

// The environment of such a run: the test's own without a display; env
// sets (or, with an empty value, removes) variables of it.
inline QProcessEnvironment NoDisplayEnvironment(const std::map<QString, QString>& env = {})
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
    return environment;
}

// Starts the program with args in that environment, not waiting for it.
inline void StartProgram(QProcess& process, const QStringList& args, const std::map<QString, QString>& env = {})
{
    process.setProcessEnvironment(NoDisplayEnvironment(env));
    process.start(FV_PROGRAM, args);
}

// What a started program did, once it has ended (a program that does not
// end in time fails the test).
inline ProgramRun Finished(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        EXPECT_TRUE(process.waitForFinished(60000)) << process.arguments().join(' ').toStdString();
    }
    ProgramRun run;
    if (process.error() == QProcess::FailedToStart)
        ADD_FAILURE() << "the program did not start: " << process.errorString().toStdString();
    else if (process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Runs the program with args and waits for it; outToFile sends its standard
// output to that file.
inline ProgramRun RunProgram(const QStringList& args, const std::map<QString, QString>& env = {},
                             const QString& outToFile = {})
{
    QProcess process;
    if (!outToFile.isEmpty())
        process.setStandardOutputFile(outToFile);
    StartProgram(process, args, env);
    return Finished(process);
}

}  // namespace fv
