/*
 * Builds a three-row grid of Google controls and keeps it in step with the model. Each button
 * forwards straight to an AppModel call. The month and sync calls use the model's current period.
 * Every change signal from the Google auth object, the model and the googleTargets setting goes to
 * refresh(). refresh() recomputes all texts, visibility and enabled states from the model, so the
 * box keeps no state of its own beyond its widget pointers.
 */
#include "UI/GoogleAccountBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Google/GoogleAuth.h"

namespace Lumio {

GoogleAccountBox::GoogleAccountBox(AppModel &model, QWidget *parent)
    : QGroupBox(QStringLiteral("Akun Google"), parent), m_model(model)
{
    auto *layout = new QGridLayout(this);
    m_account = new QLabel(this);
    m_signIn = new QPushButton(QStringLiteral("Masuk dengan Google"), this);
    m_signOut = new QPushButton(QStringLiteral("Keluar"), this);
    layout->addWidget(m_account, 0, 0);
    layout->addWidget(m_signIn, 0, 1);
    layout->addWidget(m_signOut, 0, 2);

    m_month = new QLabel(this);
    m_month->setWordWrap(true);
    // A single & in a button text marks a keyboard mnemonic, so it is doubled here to show a
    // literal ampersand.
    m_choose = new QPushButton(QStringLiteral("Pilih folder && Google Sheet…"), this);
    m_sync = new QPushButton(QStringLiteral("Sinkronkan"), this);
    layout->addWidget(m_month, 1, 0);
    layout->addWidget(m_choose, 1, 1);
    layout->addWidget(m_sync, 1, 2);

    m_masterLink = new QLineEdit(this);
    m_masterLink->setPlaceholderText(QStringLiteral("Link Google Sheet master task (kosongkan untuk sheet pusat)"));
    auto *connectMaster = new QPushButton(QStringLiteral("Sambungkan master task"), this);
    auto *refreshMaster = new QPushButton(QStringLiteral("Perbarui sekarang"), this);
    layout->addWidget(m_masterLink, 2, 0);
    layout->addWidget(connectMaster, 2, 1);
    layout->addWidget(refreshMaster, 2, 2);
    // Column 0 takes all spare width, so the labels and the link field grow while the buttons keep
    // their size.
    layout->setColumnStretch(0, 1);

    connect(m_signIn, &QPushButton::clicked, this, [this]() { m_model.signInGoogle(); });
    connect(m_signOut, &QPushButton::clicked, this, [this]() { m_model.signOutGoogle(); });
    connect(m_choose, &QPushButton::clicked, this, [this]() { m_model.chooseGoogleTarget(m_model.period()); });
    connect(m_sync, &QPushButton::clicked, this, [this]() { m_model.syncToGoogle(m_model.period(), true); });
    connect(connectMaster, &QPushButton::clicked, this, [this]() {
        const QString link = m_masterLink->text();
        // A blank or whitespace-only link goes to the model as no link (nullopt), which the
        // placeholder presents as the central sheet. Any other text goes as typed, untrimmed.
        m_model.connectMasterTasks(link.trimmed().isEmpty() ? std::nullopt : std::optional(link));
    });
    connect(refreshMaster, &QPushButton::clicked, this, [this]() { m_model.refreshMasterTasks(true, true); });

    connect(&m_model.google(), &GoogleAuth::emailChanged, this, &GoogleAccountBox::refresh);
    connect(&m_model.google(), &GoogleAuth::busyChanged, this, &GoogleAccountBox::refresh);
    connect(&m_model, &AppModel::googleStateChanged, this, &GoogleAccountBox::refresh);
    connect(&m_model, &AppModel::periodChanged, this, &GoogleAccountBox::refresh);
    // The settings object reports every key that changes; only googleTargets affects this box, so
    // other keys are ignored.
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"googleTargets")
            refresh();
    });
    // Fills the widgets once, so they are correct before any signal arrives.
    refresh();
}

GoogleAccountBox::~GoogleAccountBox() = default;

void GoogleAccountBox::refresh()
{
    const GoogleAuth &google = m_model.google();
    const bool signedIn = google.isSignedIn();
    m_account->setText(google.statusText());
    // Sign-in is disabled while the auth object is busy or has no configuration.
    m_signIn->setEnabled(!google.busy() && google.config().has_value());
    m_signIn->setVisible(!signedIn);
    m_signOut->setVisible(signedIn);
    const ReportPeriod period = m_model.period();
    const auto target = m_model.googleTarget(period);
    // With a target, the text reads "title: folderName · sheetName"; a status line and the syncing
    // line may follow on new lines.
    QString text = period.title() + QStringLiteral(": ")
                   + (target ? target->folderName + QStringLiteral(" · ") + target->sheetName
                             : QStringLiteral("folder & Google Sheet belum dipilih"));
    if (const QString status = m_model.googleStatus().value(period.key()); !status.isEmpty())
        text += QStringLiteral("\n") + status;
    if (m_model.googleSyncing().contains(period.key()))
        text += QStringLiteral("\nSedang menyinkronkan…");
    m_month->setText(text);
    m_choose->setEnabled(signedIn);
    // Sync needs the period to be ready and not already syncing, so a second sync cannot be
    // started for the same period key from here.
    m_sync->setEnabled(m_model.isGoogleReady(period) && !m_model.googleSyncing().contains(period.key()));
}

} // namespace Lumio
