#include "Attendance/TalentaSyncLog.h"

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
    // A link in the log's place is never followed: it counts as no log and
    // the new file replaces it. A log that exists but cannot be read (another
    // owner's file, no read permission, no regular file, far too large) is
    // never replaced: its text would be lost. The block is dropped instead.
    const auto read = m_fileOps.readFile(m_path, maxFileBytes, FileOps::Links::refuse);
    if (read) {
        const QString decoded = QString::fromUtf8(*read);
        // Text that is not UTF-8 counts as empty.
        if (decoded.toUtf8() == *read)
            text = decoded;
    } else if (read.error().code != ErrorCode::NotFound) {
        qCWarning(lcAttendance) << "sync log cannot be read, left as it is; block dropped:" << read.error().detail;
        m_lines.clear();
        return;
    }
    text += m_lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    if (text.size() > maxCharacters)
        text = text.right(maxCharacters);
    m_lines.clear();
    if (auto made = m_fileOps.makePath(QFileInfo(m_path).absolutePath(), FileOps::ownerOnlyFolder()); !made)
        qCWarning(lcAttendance) << "sync log folder:" << made.error().detail;
    if (auto written = m_fileOps.writeAtomically(m_path, text.toUtf8(), FileKind::personal); !written)
        qCWarning(lcAttendance) << "sync log not written:" << written.error().detail;
}

} // namespace Lumio
