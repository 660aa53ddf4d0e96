#include "app/program.hpp"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return fv::RunFurlview(app);
}
