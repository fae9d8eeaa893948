#pragma once

#include <optional>

#include <QStringList>
#include <QWidget>

#include "Attendance/AttendanceSchedule.h"

class QHBoxLayout;
class QLabel;

namespace Lumio {

class AppSettings;
class AttendanceService;
namespace Kit {
class GlassField;
}
namespace LeaveQuotaRules {
struct View;
}

// "Saldo cuti": the HR service's leave balances, or the balances the user
// copied by hand less the leave marked since, each local one with its
// inline editor; this year's holidays and the way to the HR pages.
class LeaveQuotaCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeaveQuotaCard)

public:
    LeaveQuotaCard(AttendanceService &attendance, AppSettings &settings, QWidget *parent = nullptr);
    ~LeaveQuotaCard() override;

    // The leave type whose balance editor is open.
    std::optional<LeaveType> editing() const { return m_editing; }
    // Opens the editor of a local tile, as its link does.
    void edit(LeaveType type);
    // The open editor's field, and why its text was refused (empty: not).
    Kit::GlassField *editorField() const { return m_field; }
    QString editorProblem() const { return m_problem; }
    // The open editor's "Simpan" and "Batal".
    void save();
    void cancel();
    // What each tile shows, one line per tile: label, figure and line.
    QStringList tileTexts() const;
    // Shows the balances as they stand now; the page calls it when the day
    // turns, since they count the current year.
    void refresh();

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild(const LeaveQuotaRules::View &view);
    // Whether the keyboard is in the open editor.
    bool editorHoldsFocus() const;
    // Gives the keyboard to the link that opens the editor of type.
    void focusEditLink(LeaveType type);

    AttendanceService &m_attendance;
    AppSettings &m_settings;
    QLabel *m_note = nullptr;
    QLabel *m_holidays = nullptr;
    QLabel *m_footnote = nullptr;
    QHBoxLayout *m_tiles = nullptr;
    std::optional<LeaveType> m_editing;
    QString m_draft;
    QString m_problem;
    Kit::GlassField *m_field = nullptr;
    QStringList m_shown;
    QStringList m_tileTexts;
    bool m_refreshing = false;
    QLabel *m_headerIcon = nullptr;
};

} // namespace Lumio
