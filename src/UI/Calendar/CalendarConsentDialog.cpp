#include "UI/Calendar/CalendarConsentDialog.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "Utils/SignalWait.h"

namespace Lumio {

QCoro::Task<bool> askCalendarConsent(QWidget *parent)
{
    QPointer<QMessageBox> box = new QMessageBox(
        QMessageBox::Question, QStringLiteral("Izinkan akses Kalender?"),
        QStringLiteral("Lumio Duradu Divudoduv ingin membaca agenda dari kalender Anda (berkas .ics di folder kalender "
                       "dan kalender desktop) untuk menampilkan meeting plan dan menyarankan nama aktivitas. Aplikasi "
                       "tidak pernah membuat, mengubah, atau menghapus event."),
        QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("calendarConsent"));
    box->setTextFormat(Qt::PlainText);
    QPushButton *allow = box->addButton(QStringLiteral("Izinkan"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Jangan Izinkan"), QMessageBox::RejectRole);
    box->setDefaultButton(allow);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
    // False too when the dialog went without an answer (its window closed).
    if (!co_await nextSignal(box.data(), &QMessageBox::finished) || !box)
        co_return false;
    const bool agreed = box->clickedButton() == allow;
    box->deleteLater();
    co_return agreed;
}

} // namespace Lumio
