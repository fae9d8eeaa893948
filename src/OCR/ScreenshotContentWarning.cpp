/*
 * Gives the warning kinds held in one variant payload their ids, Indonesian detail text and
 * hashes, each by visiting the variant. evaluate builds warnings from OCR text. A date mismatch is
 * checked only when an activity date is given, using the stored meeting context or one rebuilt
 * from the text alone. Any sensitive data found adds a second warning. evaluate never produces a
 * duplicate-name warning.
 */
#include "OCR/ScreenshotContentWarning.h"

#include <QHashFunctions>
#include <QStringList>

#include "Utils/Formatters.h"
#include "OCR/MeetingLayoutAnalyzer.h"
#include "OCR/RecognizedLine.h"
#include "OCR/ScreenshotTextDates.h"

namespace Lumio {

namespace {

// Gathers lambdas into one visitor whose call operator overloads on the variant alternative. The
// deduction guide below builds it without naming the lambda types.
template<class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template<class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

QString meetingAppDisplayName(MeetingApp app)
{
    switch (app) {
    case MeetingApp::googleMeet:
        return QStringLiteral("Google Meet");
    case MeetingApp::zoom:
        return QStringLiteral("Zoom");
    case MeetingApp::teams:
        return QStringLiteral("Microsoft Teams");
    case MeetingApp::webex:
        return QStringLiteral("Webex");
    case MeetingApp::other:
        // Unnamed applications get a generic Indonesian phrase.
        return QStringLiteral("aplikasi meeting");
    }
    Q_UNREACHABLE();
}

// A short fixed key per warning kind.
QString ScreenshotContentWarning::id() const
{
    return std::visit(Overloaded{
                          [](const DateMismatch &) { return QStringLiteral("date"); },
                          [](const SensitiveData &) { return QStringLiteral("sensitive"); },
                          [](const DuplicateName &) { return QStringLiteral("duplicate"); },
                      },
                      m_payload);
}

QString ScreenshotContentWarning::detail() const
{
    return std::visit(
        Overloaded{
            [](const DateMismatch &w) {
                QString label = QStringLiteral("catatan meeting");
                if (w.app)
                    label += QStringLiteral(" (") + meetingAppDisplayName(*w.app) + QLatin1Char(')');
                return QStringLiteral("Terbaca di ") + label + QStringLiteral(": ") + Formatters::longDate(w.contentDate);
            },
            [](const SensitiveData &w) {
                QStringList labels;
                // Kinds are listed in allSensitiveDataKinds order, not set order, so equal sets
                // give the same text.
                for (const SensitiveDataKind kind : allSensitiveDataKinds()) {
                    if (w.kinds.contains(kind))
                        labels.append(sensitiveDataKindLabel(kind));
                }
                return QStringLiteral("Terbaca ") + labels.join(QStringLiteral(" dan ")) + QStringLiteral(" di screenshot");
            },
            [](const DuplicateName &w) {
                QString text = QStringLiteral("Sama dengan “") + w.otherFilename
                               + QStringLiteral("”. Rename & Catat ke Log diblokir sampai nama diganti.");
                if (w.suggestion)
                    return text + QStringLiteral(" Saran nama lain: “") + *w.suggestion + QStringLiteral("”");
                return text + QStringLiteral(" Gunakan nama lain.");
            },
        },
        m_payload);
}

QList<ScreenshotContentWarning> ScreenshotContentWarning::evaluate(const QString &ocrText,
                                                                   const std::optional<MeetingDateContext> &meetingContext,
                                                                   const std::optional<QDateTime> &activityDate,
                                                                   const QTimeZone &zone)
{
    QList<ScreenshotContentWarning> warnings;
    // Empty text yields no warnings, even when an activity date is given.
    if (ocrText.isEmpty())
        return warnings;
    if (activityDate) {
        const MeetingDateContext context = meetingContext
                                               ? *meetingContext
                                               : MeetingLayoutAnalyzer::analyze(RecognizedLine::stacked(ocrText));
        if (const auto date = ScreenshotDateExtractor::mismatchedMeetingDate(context, *activityDate, zone))
            warnings.append(ScreenshotContentWarning(DateMismatch{*date, context.app}));
    }
    const QSet<SensitiveDataKind> kinds = SensitiveDataDetector::detect(ocrText);
    if (!kinds.isEmpty())
        warnings.append(ScreenshotContentWarning(SensitiveData{kinds}));
    return warnings;
}

size_t qHash(const ScreenshotContentWarning &warning, size_t seed)
{
    // The variant index is mixed in first, so kinds with alike fields hash apart.
    seed = qHashMulti(seed, warning.payload().index());
    return std::visit(Overloaded{
                          [seed](const ScreenshotContentWarning::DateMismatch &w) {
                              // An absent application hashes with a false flag and -1, so it
                              // differs from any present one.
                              return qHashMulti(seed, w.contentDate, w.app.has_value(), w.app ? int(*w.app) : -1);
                          },
                          [seed](const ScreenshotContentWarning::SensitiveData &w) {
                              return qHashMulti(seed, qHashRange(w.kinds.cbegin(), w.kinds.cend()));
                          },
                          [seed](const ScreenshotContentWarning::DuplicateName &w) {
                              return qHashMulti(seed, w.otherFilename, w.suggestion.has_value(),
                                                w.suggestion.value_or(QString()));
                          },
                      },
                      warning.payload());
}

} // namespace Lumio
