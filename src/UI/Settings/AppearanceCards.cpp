/*
 * Builds two settings cards that never keep their own copy of a setting. AppearanceCard writes
 * each segment pick straight into the key-value store and redraws both choices and the glass
 * explanation from the store whenever either of its two keys changes, so what is shown is always
 * read back from the store. ProjectsCard shows the categories as chips in a FlowRow and rebuilds
 * them from AppSettings whenever "customProjects" changes. Adding through the field and removing
 * through a chip both go only to AppSettings; the chip list changes only when that rebuild runs.
 */
#include "UI/Settings/AppearanceCards.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "Core/AppSettings.h"
#include "Pages/Settings/AppearanceRules.h"
#include "Platform/KeyValueStore.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Settings/FlowRow.h"
#include "UI/Settings/SegmentedChoice.h"
#include "UI/Settings/SettingsParts.h"

namespace Lumio {

namespace {

// Each key is used both for the write on pick and for the valueChanged filter, so a pick comes
// back through refresh.
const QString appearanceKey = QStringLiteral("appearanceMode");
const QString glassKey = QStringLiteral("glassMode");

// Keeps the order of the rule segments and pairs each value with its label; an empty list gives a
// choice with no segments.
QList<SegmentedChoice::Segment> segments(const QList<AppearanceRules::Segment> &from)
{
    QList<SegmentedChoice::Segment> out;
    for (const auto &segment : from)
        out.append({segment.value, segment.label});
    return out;
}

Kit::KitLabel *headline(const QString &text, QWidget *parent)
{
    return new Kit::KitLabel(text, Kit::headlineFont(), Theme::primary(), parent);
}

// One category: its text on a capsule, and for the user's own a button
// that removes it.
class CategoryChip : public QWidget, public Kit::SurfaceGround
{
public:
    // The chip does not own settings: the reference is captured by the remove button, so settings
    // must outlive the chip.
    CategoryChip(const AppearanceRules::Chip &chip, AppSettings &settings, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("categoryChip"));
        auto *row = new QHBoxLayout(this);
        // With a remove button the right margin drops from 12 to 6, so the button sits near the
        // capsule's end instead of leaving a wide gap.
        row->setContentsMargins(12, 6, chip.removable ? 6 : 12, 6);
        row->setSpacing(4);
        auto *label = new Kit::KitLabel(chip.text, Kit::bodyFont(), Theme::primary(), this);
        label->setObjectName(QStringLiteral("categoryText"));
        row->addWidget(label);
        if (chip.removable) {
            auto *remove = new QToolButton(this);
            // Kept so a palette change can render the icon again; it stays null for built-in
            // chips, and showRemoveSymbol returns early for them.
            m_remove = remove;
            remove->setObjectName(QStringLiteral("removeCategory"));
            remove->setAutoRaise(true);
            remove->setAccessibleName(QStringLiteral("Hapus ") + chip.text);
            remove->setToolTip(QStringLiteral("Hapus"));
            showRemoveSymbol();
            remove->setIconSize(QSize(14, 14));
            // The text is copied because chip is only a reference for the constructor's duration.
            // The click does not remove this widget: it only tells settings, and the chip goes
            // away when ProjectsCard::refresh rebuilds the list.
            const QString text = chip.text;
            connect(remove, &QToolButton::clicked, this, [&settings, text]() { settings.removeProject(text); });
            row->addWidget(remove);
        }
    }

    // Its text and its remove symbol lie on its fill.
    QColor groundOver(const QColor &under) const override
    {
        // The fill is resolved for the current light or dark look and then seen over what lies
        // under the chip, so children sit on the colour actually painted.
        return Theme::seenOver(Theme::cardFill().resolve(Kit::isDark(this)), under);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        // A palette change can switch light and dark, and the icon was rendered with fixed
        // colours, so it is rendered again.
        if (event->type() == QEvent::PaletteChange)
            showRemoveSymbol();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Kit::isDark(this);
        QColor fill = Theme::cardFill().resolve(dark);
        QColor rim = Theme::primary().resolve(dark);
        // The rim is the primary text colour at 12% opacity, so it follows the look.
        rim.setAlphaF(0.12);
        painter.setPen(QPen(rim, 1));
        painter.setBrush(fill);
        // Insetting by half a pixel puts the 1-px rim on whole pixels; a radius of half the height
        // makes full round ends, e.g. a 28-px-high chip gives a 27-px rect and radius 13.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

private:
    // The remove symbol in the dimmed text colour of the look.
    void showRemoveSymbol()
    {
        if (!m_remove)
            return;
        // The icon's colour is taken from the secondary tone of the current look, which is why it
        // is rebuilt on palette changes rather than set once.
        const QColor dimmed = Theme::secondary().resolve(Kit::isDark(this));
        m_remove->setIcon(
            QIcon(Kit::paletteIcon(QStringLiteral("xmark.circle.fill"), 14, Qt::white, dimmed, devicePixelRatioF())));
    }

    QToolButton *m_remove = nullptr;
};

} // namespace

AppearanceCard::AppearanceCard(AppSettings &settings, QWidget *parent) : Kit::Card(parent, 26), m_settings(settings)
{
    setObjectName(QStringLiteral("appearanceCard"));
    SettingsParts::registerIcons();
    QVBoxLayout *column = contentLayout();
    column->setSpacing(12);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(SettingsParts::cardTitle(QStringLiteral("Tampilan"), QStringLiteral("circle.hexagongrid"), this));
    column->addWidget(headline(QStringLiteral("Mode"), this));
    m_appearance = new SegmentedChoice(segments(AppearanceRules::appearanceSegments()), this);
    m_appearance->setObjectName(QStringLiteral("appearanceMode"));
    m_appearance->setAccessibleName(QStringLiteral("Mode tampilan"));
    m_appearance->setMaximumWidth(420);
    connect(m_appearance, &SegmentedChoice::picked, this,
            [this](const QString &value) { (void)m_settings.valueStore().setValue(appearanceKey, value); });
    column->addWidget(m_appearance);
    column->addWidget(SettingsParts::caption(AppearanceRules::appearanceCaption(), this));
    column->addWidget(SettingsParts::divider(this));
    column->addWidget(headline(QStringLiteral("Efek kaca"), this));
    m_glass = new SegmentedChoice(segments(AppearanceRules::glassSegments()), this);
    m_glass->setObjectName(QStringLiteral("glassMode"));
    m_glass->setAccessibleName(QStringLiteral("Efek kaca"));
    m_glass->setMaximumWidth(420);
    connect(m_glass, &SegmentedChoice::picked, this,
            [this](const QString &value) { (void)m_settings.valueStore().setValue(glassKey, value); });
    column->addWidget(m_glass);
    // Starts empty; refresh fills it from the stored glass mode.
    m_explanation = SettingsParts::caption(QString(), this);
    m_explanation->setObjectName(QStringLiteral("glassExplanation"));
    column->addWidget(m_explanation);
    column->addWidget(SettingsParts::caption(AppearanceRules::glassCaption(), this));

    // Only the two keys of this card trigger a refresh; every other store change is ignored.
    connect(&m_settings.valueStore(), &KeyValueStore::valueChanged, this, [this](const QString &key) {
        if (key == appearanceKey || key == glassKey)
            refresh();
    });
    // Shows the stored values at once, before any change arrives.
    refresh();
}

AppearanceCard::~AppearanceCard() = default;

std::optional<QString> AppearanceCard::stored(const QString &key, const QString &fallback) const
{
    // A missing key reads as the default; a value that is no text matches no
    // segment and is kept.
    const auto value = m_settings.valueStore().value(key);
    // For example, a store without "glassMode" gives "auto" here, while a stored number 1 gives no
    // value at all, which is then passed on as no selection.
    if (!value)
        return fallback;
    if (!value->isString())
        return std::nullopt;
    return value->toString();
}

QString AppearanceCard::glassExplanation() const
{
    // Reads back the label, so it holds whatever refresh last derived from the store.
    return m_explanation->text();
}

void AppearanceCard::refresh()
{
    // The glass value is read once and used for both the selected segment and the explanation, so
    // the two always agree; missing keys read as "auto" and "system".
    const std::optional<QString> glass = stored(glassKey, QStringLiteral("auto"));
    m_appearance->setSelected(AppearanceRules::selectedSegment(AppearanceRules::appearanceSegments(),
                                                               stored(appearanceKey, QStringLiteral("system"))));
    m_glass->setSelected(AppearanceRules::selectedSegment(AppearanceRules::glassSegments(), glass));
    m_explanation->setText(AppearanceRules::glassExplanation(AppearanceRules::glassModeOf(glass)));
}

ProjectsCard::ProjectsCard(AppSettings &settings, QWidget *parent) : Kit::Card(parent, 26), m_settings(settings)
{
    setObjectName(QStringLiteral("projectsCard"));
    SettingsParts::registerIcons();
    QVBoxLayout *column = contentLayout();
    column->setSpacing(12);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(SettingsParts::cardTitle(QStringLiteral("Kategori proyek"), QStringLiteral("tag"), this));
    m_chipHost = new QWidget(this);
    // The FlowRow becomes the host's layout, so chips wrap inside the card's width instead of
    // widening it.
    m_chips = new FlowRow(m_chipHost, 8);
    column->addWidget(m_chipHost);
    auto *row = SettingsParts::row();
    m_field = new Kit::GlassField(this, 10);
    m_field->setObjectName(QStringLiteral("newCategory"));
    m_field->setPlaceholderText(QStringLiteral("Kategori baru"));
    m_field->setMaximumWidth(260);
    row->addWidget(m_field, 1);
    m_add = SettingsParts::button(QStringLiteral("Tambah"), QStringLiteral("plus"), this);
    m_add->setObjectName(QStringLiteral("addCategory"));
    connect(m_add, &Kit::SoftButton::clicked, this, &ProjectsCard::add);
    // Return in the field adds as the button does.
    connect(m_field, &QLineEdit::returnPressed, this, [this]() {
        // The enabled state already holds canAdd's verdict, so Return refuses the same text the
        // button refuses.
        if (m_add->isEnabled())
            add();
    });
    row->addWidget(m_add);
    row->addStretch(1);
    column->addLayout(row);
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_add->setEnabled(AppearanceRules::canAdd(text)); });
    // The field starts empty and textChanged has not fired yet, so the button is disabled by hand.
    m_add->setEnabled(false);

    connect(&m_settings, &AppSettings::changed, this, [this](const QString &key) {
        // Only the user's own categories trigger a rebuild; other settings keys leave the chips
        // alone.
        if (key == u"customProjects")
            refresh();
    });
    refresh();
}

ProjectsCard::~ProjectsCard() = default;

QStringList ProjectsCard::chipTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_chips->count(); ++i) {
        // Items without a widget are skipped, and a widget without a "categoryText" label adds
        // nothing; the order is the flow row's order.
        if (QWidget *chip = m_chips->itemAt(i)->widget()) {
            if (auto *label = chip->findChild<Kit::KitLabel *>(QStringLiteral("categoryText")))
                texts.append(label->text());
        }
    }
    return texts;
}

void ProjectsCard::add()
{
    // The keyboard waits in the emptied field for the next category: the
    // button it pressed stops working once the field is empty.
    if (Kit::holdsFocus(this))
        m_field->setFocus(Qt::OtherFocusReason);
    // The text reaches here only while canAdd accepts it, since both the button and Return require
    // m_add to be enabled.
    m_settings.addProject(m_field->text());
    // Clearing emits textChanged, which disables the button again until new text is typed.
    m_field->clear();
}

void ProjectsCard::refresh()
{
    // The old chips must go first, or each rebuild would append duplicates.
    Kit::clearLayout(m_chips);
    for (const AppearanceRules::Chip &chip :
         AppearanceRules::chips(m_settings.projectCategories(), m_settings.customProjects()))
        m_chips->addWidget(new CategoryChip(chip, m_settings, m_chipHost));
    // The chip count can change the number of lines, so the host's height for its width must be
    // asked again.
    m_chipHost->updateGeometry();
}

} // namespace Lumio
