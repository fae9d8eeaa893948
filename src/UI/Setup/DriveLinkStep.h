#pragma once

#include <optional>

#include <QWidget>

#include <QCoro/QCoroTask>

#include "Models/ReportPeriod.h"

class QLabel;
class QVBoxLayout;

namespace Lumio {

class AppModel;
class GuidePicture;
namespace Kit {
class GlassField;
class SoftButton;
}

// The desktop-Drive guide's second step: how to find the month's own
// report folder on the Drive web page, and the field that takes its link
// and has the model connect it (a search of the synced folders that may
// take up to a minute). The connection is stored by the model; the step
// keeps only the field, whether a search runs and its last message.
class DriveLinkStep : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DriveLinkStep)

public:
    DriveLinkStep(AppModel &model, const ReportPeriod &period, bool showTitle, QWidget *parent = nullptr);
    ~DriveLinkStep() override;

    bool isBusy() const { return m_busy; }
    const std::optional<QString> &error() const { return m_error; }

    // Takes the clipboard's text, trimmed, into the field; never connects.
    void paste();
    // Has the model connect the field's text; ignored while a search runs.
    void connectLink();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> runConnect();
    // Shows the busy, message and connected rows as they stand.
    void refresh();

    AppModel &m_model;
    ReportPeriod m_period;
    bool m_busy = false;
    std::optional<QString> m_error;
    Kit::GlassField *m_field = nullptr;
    Kit::SoftButton *m_connect = nullptr;
    QWidget *m_searching = nullptr;
    QLabel *m_errorLabel = nullptr;
    QWidget *m_errorRow = nullptr;
    QWidget *m_connectedRow = nullptr;
    QLabel *m_connectedLabel = nullptr;
    class NumberedStep *m_platformStep = nullptr;
    class NumberedStep *m_nameStep = nullptr;
    QList<GuidePicture *> m_pictures;
};

} // namespace Lumio
