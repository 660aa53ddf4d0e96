/*
 * Reads texts built into the program through Qt's resource paths and writes them out to files.
 */
#include "platform/widgets/resources.hpp"

#include "platform/core/files.hpp"

#include <QFile>

namespace fv {

std::string EmbeddedText(const std::string& name)
{
    QFile file(QString::fromStdString(":/embedded/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void CopyEmbeddedText(const std::string& name, const std::string& path)
{
    OutFile out(path);
    // An unknown name gives an empty string here, not an error.
    out.Write(EmbeddedText(name));
    out.Commit();
}

}  // namespace fv
