#include "Attendance/TalentaSyncLog.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "Platform/FileOps.h"

Q_DECLARE_LOGGING_CATEGORY(lcAttendance)

namespace Lumio {

TalentaSyncLog::TalentaSyncLog(QString path, FileOps &fileOps) : m_path(std::move(path)), m_fileOps(fileOps) {}

void TalentaSyncLog::start(const QString &title, const QDateTime &now)
{
    m_lines = {QStringLiteral("=== ") + now.toUTC().toString(Qt::ISODate) + QStringLiteral(" · ") + title};
}

void TalentaSyncLog::write()
{
    if (m_lines.isEmpty())
        return;
    QString text;
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        const QString decoded = QString::fromUtf8(bytes);
        // Text that is not UTF-8 counts as empty.
        if (decoded.toUtf8() == bytes)
            text = decoded;
    }
    text += m_lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    if (text.size() > maxCharacters)
        text = text.right(maxCharacters);
    m_lines.clear();
    if (auto made = m_fileOps.makePath(QFileInfo(m_path).absolutePath()); !made)
        qCWarning(lcAttendance) << "sync log folder:" << made.error().detail;
    if (auto written = m_fileOps.writeAtomically(m_path, text.toUtf8()); !written)
        qCWarning(lcAttendance) << "sync log not written:" << written.error().detail;
}

} // namespace Lumio
