// bench-lean-window NAMES REPORT
//
// The least a Qt program must do to show a day: a window, titled "Furlview
// lean window", with a list of the report names (the file NAMES, one a line)
// beside a read-only text view of one report (the file REPORT, its code page
// 437 bytes shown through the program's own table, in the viewer's font).
// It links Qt Widgets and nothing else of Qt, waits for nothing and tells
// nothing: bench-mapped times it from outside, from its start until the
// window is mapped, and then ends it (SIGTERM). The reference of the
// program's start-up.
#include "platform/core/cp437.hpp"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench-lean-window NAMES REPORT\n");
        return 2;
    }
    QApplication app(argc, argv);
    QFile names(QString::fromLocal8Bit(argv[1]));
    QFile report(QString::fromLocal8Bit(argv[2]));
    if (!names.open(QIODevice::ReadOnly) || !report.open(QIODevice::ReadOnly))
        return 1;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Furlview lean window"));
    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    auto* list = new QListWidget;
    for (const QByteArray& name : names.readAll().split('\n'))
        if (!name.isEmpty())
            list->addItem(QString::fromLatin1(name));
    auto* view = new QPlainTextEdit;
    view->setReadOnly(true);
    view->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    // The report's lines, each byte through the code page 437 table.
    QByteArray bytes = report.readAll();
    bytes.replace("\r\n", "\n");
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text.append(b == '\n' ? QChar('\n') : QChar(static_cast<char16_t>(fv::Cp437ToUnicode(b))));
    }
    view->setPlainText(text);
    layout->addWidget(list);
    layout->addWidget(view, 1);
    window.setCentralWidget(central);
    window.resize(984, 560);
    window.show();
    return app.exec();
}
