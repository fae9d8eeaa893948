#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace Lumio {

// Masks what the diagnostics archive must not carry: e-mail addresses
// ("[email]"); phone numbers, NIK and NPWP numbers and runs of five or more
// digits ("…"); cookie, session, authorization and token values, every value
// of a key=value or JSON pair on a cookie- or session-like line and long
// token-like runs ("[rahasia]"); Drive and Sheets IDs in addresses of Google
// hosts ("[id]"); the user's home folder ("~") and names ("[nama]").
class DiagnosticsRedactor
{
public:
    struct Context
    {
        QString homeFolder; // replaced by "~"; nothing when empty
        QStringList names;  // the user's names as they are set up (profile, staff)
    };

    DiagnosticsRedactor() = default;
    explicit DiagnosticsRedactor(const Context &context);

    QString redact(const QString &text) const;

private:
    QList<QRegularExpression> m_homes;
    QList<QRegularExpression> m_names;
};

} // namespace Lumio
