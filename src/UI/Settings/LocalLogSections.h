#pragma once

#include <optional>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QProgressBar;
class QVBoxLayout;

namespace Lumio {

class AppModel;
class DriveMonthSheet;
class StepperControl;
class SymbolLine;
class TANameIndex;
namespace Kit {
class GlassField;
class GlassSelect;
class KitLabel;
class SoftButton;
}

// The identity the log prints in its header block: platform, squad and
// name from the staff directory; rumpun, level and category follow the
// chosen name, or are typed while the name is not in the directory.
class IdentitySection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IdentitySection)

public:
    explicit IdentitySection(AppModel &model, QWidget *parent = nullptr);
    ~IdentitySection() override;

    Kit::GlassSelect *platformMenu() const { return m_platform; }
    Kit::GlassSelect *squadMenu() const { return m_squad; }
    Kit::GlassSelect *nameMenu() const { return m_name; }
    Kit::GlassSelect *levelMenu() const { return m_level; }
    Kit::GlassField *rumpunField() const { return m_rumpun; }
    bool isMatched() const { return m_matched; }
    // Picks a name as the name menu does.
    void chooseName(const QString &value);

public Q_SLOTS:
    void refresh();

private:
    void rebuildMenus();

    AppModel &m_model;
    std::unique_ptr<TANameIndex> m_index;
    QVBoxLayout *m_menus = nullptr;
    Kit::GlassSelect *m_platform = nullptr;
    Kit::GlassSelect *m_squad = nullptr;
    Kit::GlassSelect *m_name = nullptr;
    Kit::KitLabel *m_note = nullptr;
    QWidget *m_readOnly = nullptr;
    Kit::KitLabel *m_rumpunValue = nullptr;
    Kit::KitLabel *m_levelValue = nullptr;
    QWidget *m_editable = nullptr;
    Kit::GlassField *m_rumpun = nullptr;
    QWidget *m_levelHost = nullptr;
    Kit::GlassSelect *m_level = nullptr;
    QWidget *m_category = nullptr;
    Kit::KitLabel *m_categoryValue = nullptr;
    bool m_matched = false;
    QString m_menusKey;
};

// The month sprint 1 began in, and the sprints of the shown month.
class SprintSection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SprintSection)

public:
    explicit SprintSection(AppModel &model, QWidget *parent = nullptr);
    ~SprintSection() override;

    Kit::GlassSelect *monthMenu() const { return m_month; }
    StepperControl *yearStepper() const { return m_year; }
    QString noteText() const;

public Q_SLOTS:
    void refresh();

private:
    AppModel &m_model;
    Kit::GlassSelect *m_month = nullptr;
    StepperControl *m_year = nullptr;
    Kit::KitLabel *m_note = nullptr;
};

// The shown month's folder on the synced Google Drive, the report-folder
// root and the sheet's import script.
class ReportFolderSection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportFolderSection)

public:
    explicit ReportFolderSection(AppModel &model, QWidget *parent = nullptr);
    ~ReportFolderSection() override;

    Kit::SoftButton *linkButton() const { return m_link; }
    Kit::SoftButton *chooseRootButton() const { return m_chooseRoot; }
    Kit::SoftButton *releaseButton() const { return m_release; }
    Kit::SoftButton *copyButton() const { return m_copy; }
    DriveMonthSheet *monthSheet() const;
    QString connectionText() const;
    QString rootText() const;
    // Takes folder as the report-folder root, as the chooser does.
    void chooseRoot(const QString &folder);
    // Copies the import script; the button says so for 3 seconds.
    void copyScript();

public Q_SLOTS:
    void refresh();

private:
    void openSheet();

    AppModel &m_model;
    Kit::KitLabel *m_title = nullptr;
    SymbolLine *m_connection = nullptr;
    Kit::SoftButton *m_link = nullptr;
    SymbolLine *m_root = nullptr;
    Kit::SoftButton *m_chooseRoot = nullptr;
    Kit::SoftButton *m_release = nullptr;
    QWidget *m_withRoot = nullptr;
    SymbolLine *m_individual = nullptr;
    Kit::KitLabel *m_csvNote = nullptr;
    Kit::SoftButton *m_copy = nullptr;
    Kit::SoftButton *m_openFolder = nullptr;
    Kit::KitLabel *m_noRoot = nullptr;
    QWidget *m_rewrite = nullptr;
    Kit::KitLabel *m_rewriteLine = nullptr;
    QPointer<DriveMonthSheet> m_sheet;
    QTimer m_profileSettle;
    bool m_copied = false;
};

// What kind of link the log puts to each screenshot.
class EvidenceLinkSection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EvidenceLinkSection)

public:
    explicit EvidenceLinkSection(AppModel &model, QWidget *parent = nullptr);
    ~EvidenceLinkSection() override;

    Kit::GlassSelect *modeMenu() const { return m_mode; }
    QString explanationText() const;

public Q_SLOTS:
    void refresh();

private:
    AppModel &m_model;
    Kit::GlassSelect *m_mode = nullptr;
    SymbolLine *m_label = nullptr;
    Kit::KitLabel *m_text = nullptr;
    Kit::KitLabel *m_hint = nullptr;
    Kit::KitLabel *m_rewrite = nullptr;
};

// The master tasks from a public sheet link, with the last result.
class MasterTaskSection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MasterTaskSection)

public:
    explicit MasterTaskSection(AppModel &model, QWidget *parent = nullptr);
    ~MasterTaskSection() override;

    Kit::GlassField *linkField() const { return m_link; }
    Kit::GlassField *sheetField() const { return m_sheet; }
    Kit::SoftButton *refreshButton() const { return m_refresh; }
    QString messageText() const;
    // The fields from the catalog in use (each time the card is shown).
    void startFromCatalog();
    QCoro::Task<> refreshCatalog();

public Q_SLOTS:
    void refresh();

private:
    AppModel &m_model;
    Kit::KitLabel *m_summary = nullptr;
    Kit::GlassField *m_link = nullptr;
    Kit::GlassField *m_sheet = nullptr;
    Kit::SoftButton *m_refresh = nullptr;
    Kit::KitLabel *m_message = nullptr;
    std::optional<QString> m_result;
};

} // namespace Lumio
