#pragma once

#include <optional>

#include "UI/Kit/Card.h"

namespace Lumio {

class AppSettings;
class FlowRow;
class SegmentedChoice;
namespace Kit {
class GlassField;
class KitLabel;
class SoftButton;
}

// The appearance card: light, dark or the desktop's choice, and the glass
// look. Each choice is stored at once; the window follows the store.
class AppearanceCard : public Kit::Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearanceCard)

public:
    explicit AppearanceCard(AppSettings &settings, QWidget *parent = nullptr);
    ~AppearanceCard() override;

    SegmentedChoice *appearanceChoice() const { return m_appearance; }
    SegmentedChoice *glassChoice() const { return m_glass; }
    QString glassExplanation() const;

private:
    void refresh();
    std::optional<QString> stored(const QString &key, const QString &fallback) const;

    AppSettings &m_settings;
    SegmentedChoice *m_appearance = nullptr;
    SegmentedChoice *m_glass = nullptr;
    Kit::KitLabel *m_explanation = nullptr;
};

// The project categories: the built-in and the user's own as chips, the
// user's own removable, and a field to add one.
class ProjectsCard : public Kit::Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectsCard)

public:
    explicit ProjectsCard(AppSettings &settings, QWidget *parent = nullptr);
    ~ProjectsCard() override;

    Kit::GlassField *field() const { return m_field; }
    Kit::SoftButton *addButton() const { return m_add; }
    QStringList chipTexts() const;

private:
    // Adds the typed category and empties the field for the next one.
    void add();
    void refresh();

    AppSettings &m_settings;
    QWidget *m_chipHost = nullptr;
    FlowRow *m_chips = nullptr;
    Kit::GlassField *m_field = nullptr;
    Kit::SoftButton *m_add = nullptr;
};

} // namespace Lumio
