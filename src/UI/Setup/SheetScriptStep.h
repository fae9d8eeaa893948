#pragma once

#include <chrono>
#include <functional>

#include <QWidget>

#include "Models/ReportPeriod.h"

class QCheckBox;
class QLabel;

namespace Lumio {

class AppModel;
namespace Kit {
class SoftButton;
}

// The desktop-Drive guide's third step: copies the report sheet's import
// script, opens the month's sheet, lists what to do in the sheet's script
// editor and keeps the month's "installed" mark.
class SheetScriptStep : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetScriptStep)

public:
    static constexpr std::chrono::milliseconds copiedFor{4000};
    // Runs action once after delay, unless this step is gone by then.
    using Delay = std::function<void(std::chrono::milliseconds delay, std::function<void()> action)>;

    SheetScriptStep(AppModel &model, const ReportPeriod &period, bool showTitle, QWidget *parent = nullptr);
    ~SheetScriptStep() override;

    // Replaces the timer behind the copy button's short-lived label.
    void setDelay(Delay delay) { m_delay = std::move(delay); }
    bool isCopied() const { return m_copied; }
    // Copies the script; its label says so for a while.
    void copyScript();

private:
    void refresh();

    AppModel &m_model;
    ReportPeriod m_period;
    bool m_copied = false;
    Delay m_delay;
    Kit::SoftButton *m_copy = nullptr;
    Kit::SoftButton *m_sheet = nullptr;
    QLabel *m_warning = nullptr;
    QCheckBox *m_installed = nullptr;
};

} // namespace Lumio
