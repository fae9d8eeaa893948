#pragma once

#include <optional>

#include <QWidget>

#include "Pages/Setup/MonthlyPreparation.h"

class QVBoxLayout;

namespace Lumio {

class AppModel;

// The dashboard's reminder to prepare the shown month's report target:
// choose the Google folder and sheet, prepare the desktop-Drive month, or
// sign in to Google. Hidden, taking no room, once the month is ready.
class MonthlyDriveCard : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthlyDriveCard)

public:
    explicit MonthlyDriveCard(AppModel &model, QWidget *parent = nullptr);
    ~MonthlyDriveCard() override;

    const std::optional<MonthlyPreparation::Card> &shown() const { return m_shown; }

public Q_SLOTS:
    void refresh();

Q_SIGNALS:
    // "Siapkan sekarang": the month sheet is to be shown.
    void sheetRequested();

private:
    void build(const MonthlyPreparation::Card &card);

    AppModel &m_model;
    QVBoxLayout *m_layout;
    std::optional<MonthlyPreparation::Card> m_shown;
};

} // namespace Lumio
