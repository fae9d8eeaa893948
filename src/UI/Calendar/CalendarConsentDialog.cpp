/*
 * Asks for calendar consent in a question sheet with a refusal and an agreement answer, and waits
 * for the sheet's finished signal as a coroutine, so the caller's event loop keeps running. The
 * outcome is whether the sheet ended accepted. In every other case, including a sheet that has
 * gone away, the result is false.
 */
#include "UI/Calendar/CalendarConsentDialog.h"

#include <QPointer>

#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
#include "Utils/SignalWait.h"

namespace Lumio {

QCoro::Task<bool> askCalendarConsent(QWidget *parent)
{
    // Held through a QPointer so that, once the wait is over, a sheet destroyed meanwhile shows up
    // as null instead of a dangling pointer.
    QPointer<Kit::QuestionSheet> sheet = new Kit::QuestionSheet(
        QStringLiteral("Izinkan akses Kalender?"),
        QStringLiteral("Lumio Duradu Divudoduv ingin membaca agenda dari kalender Anda (berkas .ics di folder kalender "
                       "dan kalender desktop) untuk menampilkan meeting plan dan menyarankan nama aktivitas. Aplikasi "
                       "tidak pernah membuat, mengubah, atau menghapus event."),
        QStringLiteral("calendar"), parent);
    sheet->setObjectName(QStringLiteral("calendarConsent"));
    sheet->addAnswer(QStringLiteral("Jangan Izinkan"), false);
    Kit::SoftButton *allow = sheet->addAnswer(QStringLiteral("Izinkan"), true);
    sheet->setDefaultAnswer(allow);
    sheet->open();
    // False too when the sheet went without an answer (its window closed).
    if (!co_await nextSignal(sheet.data(), &QDialog::finished) || !sheet)
        co_return false;
    // The result is read before deleteLater; deleteLater only removes the sheet later, from the
    // event loop.
    const bool agreed = sheet->result() == QDialog::Accepted;
    sheet->deleteLater();
    co_return agreed;
}

} // namespace Lumio
