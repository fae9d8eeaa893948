#pragma once

#include <QWidget>

#include "Pages/Setup/DriveSetupTexts.h"

namespace Lumio {

// One check result: a green tick or an orange cross, the text and an
// optional detail line below it.
class CheckRow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckRow)

public:
    explicit CheckRow(const DriveSetupTexts::Check &check, QWidget *parent = nullptr);
    ~CheckRow() override;

    const DriveSetupTexts::Check &check() const { return m_check; }

private:
    DriveSetupTexts::Check m_check;
};

} // namespace Lumio
