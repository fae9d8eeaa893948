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
    QByteArray text;
    // A link in the log's place is never followed: it counts as no log and
    // the new file replaces it. A log that exists but cannot be read (another
    // owner's file, no read permission, no regular file, far too large) is
    // never replaced: its text would be lost. The block is dropped instead.
    // The old bytes stay as they are, whatever their encoding.
    const auto read = m_fileOps.readFile(m_path, maxFileBytes, FileOps::Links::refuse);
    if (read) {
        text = *read;
    } else if (read.error().code != ErrorCode::NotFound) {
        qCWarning(lcAttendance) << "sync log cannot be read, left as it is; block dropped:" << read.error().detail;
        m_lines.clear();
        return;
    }
    text += (m_lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n")).toUtf8();
    text = newestCharacters(text, maxCharacters);
    m_lines.clear();
    if (auto made = m_fileOps.makePath(QFileInfo(m_path).absolutePath(), FileOps::ownerOnlyFolder()); !made)
        qCWarning(lcAttendance) << "sync log folder:" << made.error().detail;
    if (auto written = m_fileOps.writeAtomically(m_path, text, FileKind::personal); !written)
        qCWarning(lcAttendance) << "sync log not written:" << written.error().detail;
}

QByteArray TalentaSyncLog::newestCharacters(const QByteArray &text, qsizetype count)
{
    // Walks back from the end one character at a time: a whole UTF-8
    // sequence counts as the UTF-16 units it decodes to, any other byte as
    // one, as the replacement character it is read as.
    const auto byte = [&text](qsizetype i) { return static_cast<unsigned char>(text.at(i)); };
    const auto isContinuation = [&](qsizetype i) { return (byte(i) & 0xC0) == 0x80; };
    // The length of the well-formed sequence that starts at i, else 0.
    const auto sequenceAt = [&](qsizetype i) -> qsizetype {
        const unsigned char lead = byte(i);
        qsizetype length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80)
            return 1;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else
            return 0;
        // No overlong forms, no surrogates, nothing above U+10FFFF.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
        else if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
        if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
            return 0;
        for (qsizetype k = 2; k < length; ++k) {
            if (!isContinuation(i + k))
                return 0;
        }
        return length;
    };
    qsizetype start = text.size();
    qsizetype kept = 0;
    while (start > 0) {
        qsizetype length = 1;
        for (qsizetype k = 2; k <= 4 && start - k >= 0; ++k) {
            if (!isContinuation(start - k + 1))
                break;
            if (sequenceAt(start - k) == k) {
                length = k;
                break;
            }
        }
        const qsizetype units = length == 4 ? 2 : 1;
        if (kept + units > count)
            break;
        kept += units;
        start -= length;
    }
    return start == 0 ? text : text.mid(start);
}

} // namespace Lumio
