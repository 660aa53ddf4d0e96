/*
 * Translates between paper names and QPageSize by comparing a name with the key of each standard
 * size in turn.
 */
#include "platform/widgets/page_size.hpp"

namespace fv {

QPageSize PageSizeNamed(std::string_view name)
{
    if (name.empty())
        return QPageSize();
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        // Case is ignored: "a4" finds the size that PageSizeName writes as "A4".
        if (size.key().compare(wanted, Qt::CaseInsensitive) == 0)
            return size;
    }
    return QPageSize();
}

std::string PageSizeName(const QPageSize& size)
{
    return size.isValid() ? size.key().toStdString() : std::string();
}

}  // namespace fv
