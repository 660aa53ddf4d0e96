// The program's identity towards the desktop: its names, version, desktop
// entry and window icon, and message boxes titled with its name.
#include "app/identity.hpp"
#include "platform/widgets/dialogs.hpp"
#include "product.hpp"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(Identity, NamesTheProgramAndGivesItsWindowsTheIcon)
{
    SetApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), "Furlview");  // the windows' class
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Furlview");
    EXPECT_EQ(QCoreApplication::applicationVersion(), kProgramVersion);
    EXPECT_EQ(QGuiApplication::desktopFileName(), kApplicationId);
    // Drawn for the small sizes of a title bar and the large ones of a dock,
    // never scaled up.
    const QIcon icon = QApplication::windowIcon();
    for (int size : {16, 32, 48, 256, 512})
        EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << size;
}

TEST(Identity, AMessageBoxIsTitledWithTheProgramsName)
{
    SetApplicationIdentity();
    QString title;
    QString text;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    ShowMessage(nullptr, "Cannot open file");
    EXPECT_EQ(title, "Furlview");
    EXPECT_EQ(text, "Cannot open file");
}

}  // namespace
}  // namespace fv
