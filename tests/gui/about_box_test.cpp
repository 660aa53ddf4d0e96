// The About box of the "?" menu on the real main window.
#include "app/identity.hpp"
#include "browser/help/forms/about_box.hpp"
#include "product.hpp"
#include "support/program_fixture.hpp"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace fv {
namespace {

class AboutBox : public ShownProgram {};

std::string Text(QWidget* box, const char* name)
{
    auto* label = box->findChild<QLabel*>(name);
    return label ? label->text().toStdString() : "(no " + std::string(name) + ")";
}

TEST_F(AboutBox, TheHelpMenuOpensItWithVersionQtBuildAndTheDaysFolder)
{
    SetApplicationIdentity();
    StartShown();
    QAction* entry = program->form->findChild<QAction*>("AboutMenu");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(program->form->findChild<QMenu*>("N1")->actions().contains(entry));
    EXPECT_EQ(entry->text(), "&About Furlview");

    program->Trigger("AboutMenu");
    // The QPointer turns null by itself once the box is destroyed, which the last check relies on;
    // a plain pointer would be left dangling there.
    QPointer<TAboutBox> box = program->form->findChild<TAboutBox*>("AboutBox");
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->windowTitle(), "About Furlview");
    EXPECT_EQ(Text(box, "AboutName"), "Furlview");
    EXPECT_EQ(Text(box, "AboutVersion"), std::string("Version ") + kProgramVersion);
    EXPECT_EQ(Text(box, "AboutQt"), std::string("Qt ") + qVersion());
    EXPECT_EQ(Text(box, "AboutBuild"), "Build 1519872491");
    EXPECT_EQ(Text(box, "AboutFolder"), profile.base());
    EXPECT_FALSE(box->findChild<QLabel*>("AboutIcon")->pixmap().isNull());

    // OK closes it, and it goes.
    QTest::mouseClick(box->findChild<QPushButton*>("AboutOK"), Qt::LeftButton);
    // A deletion put off with deleteLater waits as a DeferredDelete event, which needs an event
    // loop or this explicit call; the null receiver delivers it for every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

}  // namespace
}  // namespace fv
