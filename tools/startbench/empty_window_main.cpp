// bench-empty-window: an empty main window, shown and ended as bench-start
// shows and ends the program's main window; the reference for start-up times.
#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return 1;
    std::_Exit(0);
}
