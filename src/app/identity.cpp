#include "app/identity.hpp"

#include "product.hpp"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace fv {

void SetApplicationIdentity()
{
    // The application name is the class of the windows (WM_CLASS) that the
    // desktop entry's StartupWMClass names.
    QCoreApplication::setApplicationName(QString::fromUtf8(kProductName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kProgramVersion));
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(kProductName));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(kApplicationId));

    // The icon's pictures compiled in, one for each size (the file name).
    QIcon icon;
    const QDir pictures(QStringLiteral(":/icons"));
    for (const QString& name : pictures.entryList({QStringLiteral("*.png")})) {
        const int size = QFileInfo(name).baseName().toInt();
        icon.addFile(pictures.filePath(name), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace fv
