/*
 * Turns paper names into QPageSize values and back. A paper name is looked up among Qt's standard
 * sizes first and only then read as a custom size, while a media name is read for the dimensions
 * at its end. A name that yields no paper gives an invalid QPageSize, which callers can test with
 * isValid.
 */
#include "platform/widgets/page_size.hpp"

#include <QRegularExpression>
#include <QSizeF>

namespace fv {

namespace {

// A paper of the user's own size, by its name: "Custom.612x1008" (points) or
// with the unit after the height ("Custom.210x300mm"), as QPageSize names it.
QPageSize CustomPageSizeNamed(const QString& name)
{
    static const QRegularExpression custom(
        QStringLiteral("^Custom\\.(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)(mm|in|pc|DD|CC)?$"));
    const QRegularExpressionMatch match = custom.match(name);
    if (!match.hasMatch())
        return QPageSize();
    // Empty when the name has no unit, which falls through to points: "Custom.612x1008" is 612 by
    // 1008 points.
    const QString unit = match.captured(3);
    const QPageSize::Unit units = unit == u"mm"   ? QPageSize::Millimeter
                                  : unit == u"in" ? QPageSize::Inch
                                  : unit == u"pc" ? QPageSize::Pica
                                  : unit == u"DD" ? QPageSize::Didot
                                  : unit == u"CC" ? QPageSize::Cicero
                                                  : QPageSize::Point;
    const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
    // A zero width or height, as in "Custom.0x300", counts as empty and gives an invalid size.
    return size.isEmpty() ? QPageSize() : QPageSize(size, units, QString(), QPageSize::ExactMatch);
}

}  // namespace

QPageSize PageSizeNamed(std::string_view name)
{
    if (name.empty())
        return QPageSize();
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        // Standard names match in any case, so "letter" finds "Letter"; the "Custom." form is
        // case-sensitive.
        if (size.key().compare(wanted, Qt::CaseInsensitive) == 0)
            return size;
    }
    return CustomPageSizeNamed(wanted);
}

QPageSize PageSizeOfMedia(std::string_view media)
{
    // A self-describing name ends with the size: width x height, then the unit.
    static const QRegularExpression size(QStringLiteral("_(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)(mm|in)$"));
    const QRegularExpressionMatch match =
        size.match(QString::fromUtf8(media.data(), static_cast<qsizetype>(media.size())));
    if (!match.hasMatch())
        return QPageSize();
    const QSizeF paper(match.captured(1).toDouble(), match.captured(2).toDouble());
    if (paper.isEmpty())
        return QPageSize();
    const QPageSize::Unit unit = match.captured(3) == u"in" ? QPageSize::Inch : QPageSize::Millimeter;
    // The match is fuzzy because millimetres seldom equal Qt's whole points exactly;
    // "iso_a4_210x297mm" still gives A4.
    const QPageSize::PageSizeId id = QPageSize::id(paper, unit, QPageSize::FuzzyMatch);
    return id != QPageSize::Custom ? QPageSize(id) : QPageSize(paper, unit, QString(), QPageSize::ExactMatch);
}

// For a custom paper the key has the "Custom." form that PageSizeNamed reads back.
std::string PageSizeName(const QPageSize& size)
{
    return size.isValid() ? size.key().toStdString() : std::string();
}

}  // namespace fv
