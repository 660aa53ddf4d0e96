/*
 * Gathers the facts about the running program and shows them in a small dialog of fixed size.
 * AboutFactsOf collects them apart from any widget, TAboutBox turns them into labels, and
 * ShowAboutBox opens the box without waiting for it to close. The labels keep their own text, so
 * the facts need not outlive the call.
 */
#include "browser/help/forms/about_box.hpp"

#include "product.hpp"
#include "state/run_state.hpp"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QtGlobal>

namespace fv {

namespace {

// Hands the label back so that it can be created and named in one expression.
QLabel* Named(QLabel* label, const char* name)
{
    label->setObjectName(name);
    return label;
}

}  // namespace

AboutFacts AboutFactsOf(const RunState& state)
{
    // The values fill AboutFacts by position, so their order must follow its fields; all four are
    // strings, and a swap would still compile.
    return {kProgramVersion, qVersion(), kBuildIdentifier, state.BaseFolder};
}

TAboutBox::TAboutBox(const AboutFacts& facts, QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle(QStringLiteral("About %1").arg(QString::fromUtf8(kProductName)));

    auto* icon = Named(new QLabel(this), "AboutIcon");
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);

    auto* name = Named(new QLabel(QString::fromUtf8(kProductName), this), "AboutName");
    QFont big = name->font();
    big.setBold(true);
    // A 10-point default font gives a 16-point name.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    name->setFont(big);

    auto* summary = new QLabel(QStringLiteral("View and print the day's horse-racing reports."), this);
    auto* version = Named(new QLabel(QStringLiteral("Version %1").arg(QString::fromStdString(facts.version)), this),
                          "AboutVersion");
    auto* qt = Named(new QLabel(QStringLiteral("Qt %1").arg(QString::fromStdString(facts.qtVersion)), this), "AboutQt");
    auto* build = Named(new QLabel(QStringLiteral("Build %1").arg(QString::fromStdString(facts.buildStamp)), this),
                        "AboutBuild");
    auto* folderCaption = new QLabel(QStringLiteral("The day's files live in:"), this);
    // A file name, in the encoding of the file system; selectable, to copy.
    auto* folder = Named(new QLabel(QFile::decodeName(facts.dayFolder.c_str()), this), "AboutFolder");
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Keeps a folder name that happens to contain markup characters from being rendered as rich
    // text.
    folder->setTextFormat(Qt::PlainText);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("AboutOK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(18);
    grid->addWidget(icon, 0, 0, 6, 1);
    grid->addWidget(name, 0, 1);
    grid->addWidget(summary, 1, 1);
    grid->addWidget(version, 2, 1);
    grid->addWidget(qt, 3, 1);
    grid->addWidget(build, 4, 1);
    grid->addWidget(folderCaption, 5, 1);
    grid->addWidget(folder, 6, 1);
    grid->addWidget(buttons, 7, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void ShowAboutBox(QWidget* parent, const AboutFacts& facts)
{
    // Allocated on the heap because open() returns at once while the box is still showing;
    // WA_DeleteOnClose then frees it.
    auto* box = new TAboutBox(facts, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace fv
