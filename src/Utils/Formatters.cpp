#include "Utils/Formatters.h"

namespace Lumio::Formatters {

const QLocale &indonesianLocale()
{
    static const QLocale locale(QLocale::Indonesian, QLocale::Indonesia);
    return locale;
}

QString longDate(const QDateTime &dateTime)
{
    return indonesianLocale().toString(dateTime.toLocalTime().date(), QStringLiteral("dddd, d MMMM yyyy"));
}

} // namespace Lumio::Formatters
