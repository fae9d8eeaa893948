#pragma once

#include <memory>

#include <QAbstractButton>
#include <QWidget>

#include "LocalLog/TAPerson.h"

class QVBoxLayout;

namespace Lumio {

struct TADirectory;
class SymbolLine;
namespace Kit {
class GlassField;
class KitLabel;
}
class TANameIndex;

// One suggested person: the symbol, the name, and level · rumpun.
class PersonSuggestion : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PersonSuggestion)

public:
    PersonSuggestion(const TAPerson &person, QWidget *parent = nullptr);
    ~PersonSuggestion() override;

    const TAPerson &person() const { return m_person; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TAPerson m_person;
    bool m_hover = false;
};

// The name field of the wizard's profile page: the staff members whose
// names match what is typed (at most six, to click), the confirmation of a
// name found in the directory, or the note that it is not there.
class ProfileNameField : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileNameField)

public:
    // directory must outlive the field.
    ProfileNameField(const TADirectory &directory, const QFont &font, QWidget *parent = nullptr);
    ~ProfileNameField() override;

    QString name() const;
    void setName(const QString &name);
    Kit::GlassField *field() const { return m_field; }
    QList<PersonSuggestion *> suggestions() const;
    // The confirmation or the note below the field; empty when none shows.
    QString statusText() const;

Q_SIGNALS:
    void nameEdited(const QString &name);

private:
    void refresh();

    std::unique_ptr<TANameIndex> m_index;
    Kit::GlassField *m_field;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    SymbolLine *m_confirmation;
    Kit::KitLabel *m_note;
};

} // namespace Lumio
