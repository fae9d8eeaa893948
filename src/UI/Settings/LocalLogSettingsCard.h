#pragma once

#include "UI/Kit/Card.h"

namespace Lumio {

class AppModel;
class EvidenceLinkSection;
class IdentitySection;
class MasterTaskSection;
class ReportFolderSection;
class SprintSection;
namespace Kit {
class KitLabel;
}

// The monthly log's settings: the identity its header prints, the sprints,
// and, while no Google account is signed in, where the report and its
// evidence go and the master tasks; signed in, a one-line master summary
// (the Google account card below takes over).
class LocalLogSettingsCard : public Kit::Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalLogSettingsCard)

public:
    explicit LocalLogSettingsCard(AppModel &model, QWidget *parent = nullptr);
    ~LocalLogSettingsCard() override;

    QString titleText() const;
    QString descriptionText() const;
    IdentitySection *identity() const { return m_identity; }
    SprintSection *sprint() const { return m_sprint; }
    ReportFolderSection *reportFolder() const { return m_reportFolder; }
    EvidenceLinkSection *evidenceLinks() const { return m_evidence; }
    MasterTaskSection *master() const { return m_master; }
    // The master summary shown while signed in; empty otherwise.
    QString masterSummaryText() const;

public Q_SLOTS:
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppModel &m_model;
    Kit::KitLabel *m_title = nullptr;
    Kit::KitLabel *m_description = nullptr;
    IdentitySection *m_identity = nullptr;
    SprintSection *m_sprint = nullptr;
    QWidget *m_signedOut = nullptr;
    ReportFolderSection *m_reportFolder = nullptr;
    EvidenceLinkSection *m_evidence = nullptr;
    MasterTaskSection *m_master = nullptr;
    QWidget *m_summary = nullptr;
    Kit::KitLabel *m_summaryLine = nullptr;
};

} // namespace Lumio
