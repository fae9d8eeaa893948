/*
 * Builds the plain-text summary carried by the diagnostics archive from a DiagnosticsInfo's
 * fields, and fills the system-dependent fields from Qt's system queries. text() lays out the
 * fixed lines, writing moments through isoUtc and booleans through flag. stateText() appends a
 * carried text through quoted(), which escapes it so that line breaks or invisible characters in
 * it cannot change the summary's line layout.
 */
#include "Core/DiagnosticsInfo.h"

#include <QLocale>
#include <QStringList>
#include <QSysInfo>

namespace Lumio {

namespace {

// A middle dot between spaces separates facts that share one line.
const QString separator = QStringLiteral(" \u00B7 ");

QString isoUtc(const QDateTime &moment)
{
    // Converting to UTC first makes the literal trailing 'Z' true whatever time spec the moment
    // carries.
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    // Walks code points rather than UTF-16 units, so a character outside the Basic Multilingual
    // Plane is judged and copied whole, never split into surrogates.
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'\0':
            out += QStringLiteral("\\0");
            break;
        case U'\t':
            out += QStringLiteral("\\t");
            break;
        case U'\n':
            out += QStringLiteral("\\n");
            break;
        case U'\r':
            out += QStringLiteral("\\r");
            break;
        case U'"':
            out += QStringLiteral("\\\"");
            break;
        case U'\'':
            out += QStringLiteral("\\'");
            break;
        case U'\\':
            out += QStringLiteral("\\\\");
            break;
        default:
            if (QChar::category(c) == QChar::Other_Control || QChar::category(c) == QChar::Other_Format)
                out += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
            else
                out += QString::fromUcs4(&c, 1);
        }
    }
    return out + QLatin1Char('"');
}

} // namespace

QString DiagnosticsInfo::text() const
{
    // Eleven entries, three of them empty, so that blank lines part the version, folder, settings
    // and HR sections.
    const QStringList lines{
        QStringLiteral("Lumio Duradu Divudoduv %1 (%2)")
                .arg(shortVersion.value_or(QStringLiteral("?")), buildVersion.value_or(QStringLiteral("?")))
            + separator + architecture,
        QStringLiteral("Linux ") + systemVersion + separator + QStringLiteral("bahasa ")
            + language.value_or(QStringLiteral("-")),
        QStringLiteral("Dibuat: ") + isoUtc(created),
        QString(),
        QStringLiteral("Folder Induk: ")
            + (masterFolderChosen ? QStringLiteral("sudah dipilih") : QStringLiteral("belum")),
        QString(),
        QStringLiteral("Pengaturan: pengingat absen=%1, jadwal Talenta=%2")
            .arg(flag(attendanceRemindersEnabled), flag(useTalentaSchedule)),
        QStringLiteral("Aktivitas: %1").arg(records) + separator
            + QStringLiteral("tercatat di Log Excel: %1").arg(loggedRecords) + separator
            + QStringLiteral("master task: %1").arg(tasks),
        QString(),
        QStringLiteral("Talenta: ") + (hrConnected ? QStringLiteral("terhubung") : QStringLiteral("tidak terhubung"))
            + separator + QStringLiteral("status ") + hrState,
        QStringLiteral("Sinkron terakhir: ") + (lastSync ? isoUtc(*lastSync) : QStringLiteral("-")) + separator
            + QStringLiteral("log presensi %1 hari").arg(attendanceDays) + separator
            + QStringLiteral("saldo %1").arg(leaveBalances) + separator
            + QStringLiteral("cuti terpakai %1 baris").arg(timeOffRows),
    };
    // No line feed follows the last line.
    return lines.join(QLatin1Char('\n'));
}

QString DiagnosticsInfo::stateText(const QString &caseName, const std::optional<QString> &carried)
{
    // A state that carries no text is written as its bare case name.
    if (!carried)
        return caseName;
    return caseName + QLatin1Char('(') + quoted(*carried) + QLatin1Char(')');
}

DiagnosticsInfo DiagnosticsInfo::forThisSystem()
{
    DiagnosticsInfo info;
    info.architecture = QSysInfo::currentCpuArchitecture();
    // The kernel version first, then the distribution's display name in parentheses.
    info.systemVersion =
        QSysInfo::kernelVersion() + QStringLiteral(" (") + QSysInfo::prettyProductName() + QLatin1Char(')');
    const QStringList languages = QLocale::system().uiLanguages();
    // The list can be empty; language then stays absent, and text() writes "-" for it.
    if (!languages.isEmpty())
        info.language = languages.constFirst();
    return info;
}

} // namespace Lumio
