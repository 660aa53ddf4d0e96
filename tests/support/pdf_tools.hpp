#pragma once
// Runs the PDF tools the printing tests read their output back with
// (pdftotext, pdfinfo, pdffonts), without a shell between.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace fv {

// The standard output of a poppler tool run on a file; a tool that does not
// finish or fails fails the test.
inline std::string RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

}  // namespace fv
