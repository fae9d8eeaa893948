#pragma once

#include <optional>
#include <variant>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include "Models/MeetingDateContext.h"
#include "OCR/SensitiveDataDetector.h"

namespace Lumio {

// One problem in a screenshot's content that the user is warned about before
// naming and logging it.
class ScreenshotContentWarning
{
public:
    struct DateMismatch
    {
        QDateTime contentDate; // the meeting date read on the screen
        std::optional<MeetingApp> app;
        friend bool operator==(const DateMismatch &, const DateMismatch &) = default;
    };
    struct SensitiveData
    {
        QSet<SensitiveDataKind> kinds; // never empty
        friend bool operator==(const SensitiveData &, const SensitiveData &) = default;
    };
    struct DuplicateName
    {
        QString otherFilename; // the file that already bears the name
        std::optional<QString> suggestion;
        friend bool operator==(const DuplicateName &, const DuplicateName &) = default;
    };
    using Payload = std::variant<DateMismatch, SensitiveData, DuplicateName>;

    ScreenshotContentWarning(Payload payload) : m_payload(std::move(payload)) {}

    const Payload &payload() const { return m_payload; }
    template<typename T>
    const T *as() const
    {
        return std::get_if<T>(&m_payload);
    }

    // One text per case ("date", "sensitive", "duplicate"): a list holds at
    // most one warning of each case.
    QString id() const;
    // The warning's text for the user.
    QString detail() const;

    // The date-mismatch and personal-data warnings of one screenshot, the date
    // warning first. Without a stored meetingContext the text is analysed as
    // evenly stacked lines; without an activityDate only the personal data is
    // tested; an empty text gives no warning.
    static QList<ScreenshotContentWarning> evaluate(const QString &ocrText,
                                                    const std::optional<MeetingDateContext> &meetingContext,
                                                    const std::optional<QDateTime> &activityDate,
                                                    const QTimeZone &zone = QTimeZone::systemTimeZone());

    friend bool operator==(const ScreenshotContentWarning &, const ScreenshotContentWarning &) = default;

private:
    Payload m_payload;
};

size_t qHash(const ScreenshotContentWarning &warning, size_t seed = 0);

// "Google Meet", "Zoom", "Microsoft Teams", "Webex", "aplikasi meeting".
QString meetingAppDisplayName(MeetingApp app);

} // namespace Lumio
