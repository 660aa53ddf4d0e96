#pragma once
// Runs the PDF tools the printing tests read their output back with
// (pdftotext, pdfinfo, pdffonts), without a shell between.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A word of a PDF file as pdftotext -bbox finds it: its text and its box in
// points from the page's top left corner (xMin, yMin, xMax, yMax).
struct PdfWord {
    std::string text;
    double box[4];
};

// The words of one page (counted from 1) of a PDF file, or of every page.
inline std::vector<PdfWord> PdfWords(const std::string& pdf, int page = 0)
{
    QStringList arguments{"-bbox"};
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << QString::fromStdString(pdf) << "-";
    const QString html = QString::fromStdString(RunTool("pdftotext", arguments));
    const QRegularExpression word(R"rx(<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)rx");
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(5).toStdString(),
                         {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                          m.captured(4).toDouble()}});
    }
    return words;
}

}  // namespace fv
