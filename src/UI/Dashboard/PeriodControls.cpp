#include "UI/Dashboard/PeriodControls.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include "Core/AppModel.h"
#include "UI/Kit/KitLook.h"

namespace Lumio {

PeriodControls::PeriodControls(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_period = new QToolButton(this);
    m_period->setObjectName(QStringLiteral("periodMenu"));
    m_period->setFont(Kit::bodyFont(QFont::DemiBold));
    m_period->setPopupMode(QToolButton::InstantPopup);
    m_period->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_period->setStyleSheet(QStringLiteral("QToolButton{padding:9px 16px;border-radius:16px;"
                                           "background:rgba(127,127,127,40)}"));
    auto *menu = new QMenu(m_period);
    // The offered months are worked out afresh each time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, &PeriodControls::fillMenu);
    m_period->setMenu(menu);
    layout->addWidget(m_period);

    m_rescan = new QToolButton(this);
    m_rescan->setObjectName(QStringLiteral("rescanButton"));
    m_rescan->setText(QStringLiteral("\u21bb"));
    m_rescan->setFixedSize(40, 40);
    m_rescan->setToolTip(QStringLiteral("Pindai ulang folder bulan (Ctrl+R)"));
    m_rescan->setStyleSheet(QStringLiteral("QToolButton{border-radius:20px;background:rgba(127,127,127,40)}"));
    connect(m_rescan, &QToolButton::clicked, this, [this]() { m_model.rescan(); });
    layout->addWidget(m_rescan);

    connect(&m_model, &AppModel::periodChanged, this, &PeriodControls::refresh);
    connect(&m_model, &AppModel::isScanningChanged, this, &PeriodControls::refresh);
    refresh();
}

PeriodControls::~PeriodControls() = default;

void PeriodControls::refresh()
{
    m_period->setText(m_model.period().title());
    m_rescan->setEnabled(!m_model.isScanning());
}

void PeriodControls::fillMenu()
{
    QMenu *menu = m_period->menu();
    menu->clear();
    for (const ReportPeriod &period : m_model.availablePeriods()) {
        QAction *action = menu->addAction(period.title());
        connect(action, &QAction::triggered, this, [this, period]() { m_model.selectPeriod(period); });
    }
}

} // namespace Lumio
