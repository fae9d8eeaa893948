#pragma once

#include <optional>

#include <QWidget>

#include "Models/ReportPeriod.h"

class QProgressBar;

namespace Lumio {

class AppModel;
class SymbolLine;
namespace Kit {
class GlassField;
class KitLabel;
class SoftButton;
}

// One month's Google target (the Drive folder and the Google Sheet) with
// its three actions: choose or replace, sync now, open the sheet. Without a
// fixed period it shows the month selected in the main window.
class GoogleMonthRow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoogleMonthRow)

public:
    GoogleMonthRow(AppModel &model, std::optional<ReportPeriod> period, QWidget *parent = nullptr);
    ~GoogleMonthRow() override;

    ReportPeriod period() const;
    Kit::SoftButton *chooseButton() const { return m_choose; }
    Kit::SoftButton *syncButton() const { return m_sync; }
    Kit::SoftButton *openButton() const { return m_open; }
    QString targetText() const;
    QString statusText() const;

public Q_SLOTS:
    void refresh();

private:
    AppModel &m_model;
    std::optional<ReportPeriod> m_period;
    SymbolLine *m_folder = nullptr;
    SymbolLine *m_sheet = nullptr;
    SymbolLine *m_missing = nullptr;
    Kit::SoftButton *m_choose = nullptr;
    Kit::SoftButton *m_sync = nullptr;
    Kit::SoftButton *m_open = nullptr;
    QProgressBar *m_spinner = nullptr;
    Kit::KitLabel *m_pickerWarning = nullptr;
    Kit::KitLabel *m_status = nullptr;
};

// The master-task sheet through the Google account: its link, the grant
// through the Google file picker, and a refresh at once.
class MasterTaskGoogleRow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MasterTaskGoogleRow)

public:
    explicit MasterTaskGoogleRow(AppModel &model, QWidget *parent = nullptr);
    ~MasterTaskGoogleRow() override;

    Kit::GlassField *linkField() const { return m_link; }
    Kit::SoftButton *connectButton() const { return m_connect; }
    Kit::SoftButton *refreshButton() const { return m_refresh; }
    QString stateText() const;
    // Takes the clipboard's text, trimmed, into the field.
    void paste();

public Q_SLOTS:
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppModel &m_model;
    SymbolLine *m_connected = nullptr;
    Kit::KitLabel *m_instruction = nullptr;
    Kit::GlassField *m_link = nullptr;
    Kit::SoftButton *m_connect = nullptr;
    Kit::SoftButton *m_refresh = nullptr;
};

} // namespace Lumio
