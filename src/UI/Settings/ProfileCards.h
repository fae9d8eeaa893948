#pragma once

#include <optional>

#include <QCoro/QCoroTask>

#include "UI/Kit/Card.h"

class QProgressBar;

namespace Lumio {

class AppModel;
class SymbolLine;
class TribePicker;
namespace Kit {
class GlassField;
class GlassSelect;
class GlassSwitch;
class KitLabel;
class SoftButton;
}

// The profile card: the name, the tribes, and the first-run wizard again.
class ProfileCard : public Kit::Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileCard)

public:
    explicit ProfileCard(AppModel &model, QWidget *parent = nullptr);
    ~ProfileCard() override;

    Kit::GlassField *nameField() const { return m_name; }
    TribePicker *tribes() const { return m_tribes; }
    Kit::SoftButton *wizardButton() const { return m_wizard; }

private:
    void refresh();

    AppModel &m_model;
    Kit::GlassField *m_name = nullptr;
    TribePicker *m_tribes = nullptr;
    Kit::SoftButton *m_wizard = nullptr;
};

// The recommendation card: the name style, learning the user's style from
// every month folder, and the on-device suggestions switch.
class RecommendationCard : public Kit::Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecommendationCard)

public:
    explicit RecommendationCard(AppModel &model, QWidget *parent = nullptr);
    ~RecommendationCard() override;

    Kit::SoftButton *learnButton() const { return m_learn; }
    Kit::GlassSwitch *onDeviceSwitch() const { return m_onDevice; }
    Kit::GlassSelect *styleSelect() const { return m_style; }
    // The result line of the last learning; empty before the first.
    QString learnMessage() const;
    QString progressText() const;
    // Runs what the learning button does.
    QCoro::Task<> learn();

private:
    void refresh();

    AppModel &m_model;
    Kit::GlassSelect *m_style = nullptr;
    Kit::KitLabel *m_patterns = nullptr;
    Kit::SoftButton *m_learn = nullptr;
    QWidget *m_progress = nullptr;
    QProgressBar *m_bar = nullptr;
    Kit::KitLabel *m_progressLine = nullptr;
    Kit::KitLabel *m_message = nullptr;
    Kit::GlassSwitch *m_onDevice = nullptr;
    SymbolLine *m_unavailable = nullptr;
    std::optional<QString> m_learnMessage;
};

} // namespace Lumio
