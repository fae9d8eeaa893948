/*
 * Shows screenshot content warnings as a rounded notice on an orange wash, one row per warning.
 * setWarnings() stores the warnings and the callback, then calls rebuild(). rebuild() removes the
 * old rows and widgets and builds a symbol, a title and a detail for each warning. A duplicate
 * name with a suggestion also gets a button that hands the suggestion to the callback. The notice
 * hides itself when the list is empty. Its height follows its width, and resizeEvent() keeps its
 * minimum height at that height.
 */
#include "UI/Kit/ContentWarningNotice.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

namespace {

// The colour of titles and symbols, with one value per appearance.
const AdaptiveColor noticeText{Theme::warningNoticeText(false), Theme::warningNoticeText(true)};

QColor noticeWash(bool dark)
{
    // The wash is stronger in dark appearance: 18% of the warning colour against 12% in light.
    return Theme::withOpacity(Theme::warning(), dark ? 0.18 : 0.12);
}

// A symbol in the notice's orange, 18 px wide.
class NoticeSymbol : public QWidget
{
public:
    NoticeSymbol(const QString &name, QWidget *parent) : QWidget(parent), m_name(name) { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The icon is inset by 1 px on each side, so it is drawn at 16 px in the 18 px box. Its
        // colour is adjusted to reach the large-text contrast over the ground.
        paintIcon(painter, m_name, QRectF(rect()).adjusted(1, 1, -1, -1),
                  readableColor(this, noticeText.resolve(isDark(this)), Theme::largeContrast));
    }

private:
    QString m_name;
};

// The borderless "Pakai nama ini" button with its symbol.
class UseNameButton : public QAbstractButton
{
public:
    explicit UseNameButton(QWidget *parent) : QAbstractButton(parent)
    {
        setText(ContentWarningNotice::tr("Pakai nama ini"));
        setCursor(Qt::PointingHandCursor);
        setFont(captionFont(QFont::DemiBold));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The extra 16 px of width holds the 11 px symbol and the gap before the text, which
        // starts at x 15. The extra 2 px of height covers the 2 px top offset used in painting.
        return QSize(metrics.horizontalAdvance(text()) + 16, metrics.height() + 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = readableColor(this, Theme::accentText().resolve(isDark(this)), font());
        const QFontMetricsF metrics(font());
        // The 11 px symbol is centred on the text line, below the same 2 px top offset.
        paintIcon(painter, QStringLiteral("arrow.uturn.right"), QRectF(0, 2 + (metrics.height() - 11) / 2, 11, 11),
                  color);
        painter.setPen(color);
        painter.drawText(QPointF(15, 2 + metrics.ascent()), text());
    }
};

} // namespace

ContentWarningNotice::ContentWarningNotice(QWidget *parent) : QWidget(parent)
{
    setMaximumWidth(520);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Lets the parent layout ask for height by width, since wrapped details make the notice taller
    // as it narrows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setToolTip(tr("Periksa sebelum mengirim: ubah tanggal, blur screenshot, atau ganti nama aktivitas bila perlu."));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    // Starts hidden; rebuild() shows the notice once there are warnings.
    hide();
}

ContentWarningNotice::~ContentWarningNotice() = default;

QString ContentWarningNotice::symbolName(const ScreenshotContentWarning &warning)
{
    if (warning.as<ScreenshotContentWarning::DateMismatch>())
        return QStringLiteral("calendar.badge.exclamationmark");
    if (warning.as<ScreenshotContentWarning::SensitiveData>())
        return QStringLiteral("eye.slash");
    // Any warning that is neither a date mismatch nor sensitive data gets the duplicate-name
    // symbol; titleLine() falls back the same way.
    return QStringLiteral("doc.on.doc");
}

QString ContentWarningNotice::titleLine(const ScreenshotContentWarning &warning)
{
    if (warning.as<ScreenshotContentWarning::DateMismatch>())
        return tr("Tanggal Meeting pada MoM / Dokumen berbeda – Periksa Kembali");
    if (warning.as<ScreenshotContentWarning::SensitiveData>())
        return tr("Ada data yang perlu di-blur");
    return tr("Nama aktivitas sudah dipakai di bulan ini");
}

void ContentWarningNotice::setWarnings(const QList<ScreenshotContentWarning> &warnings, UseName onUseName)
{
    m_warnings = warnings;
    // The callback is stored before rebuild(), because rebuild() checks it to decide whether to
    // offer the button.
    m_onUseName = std::move(onUseName);
    rebuild();
}

void ContentWarningNotice::rebuild()
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    // "Gunakan" pressed from the keyboard: the keyboard goes on to what is
    // built in its place.
    holdFocusForRebuild(column);
    // Each row is a horizontal layout holding a symbol and a text column. Removal goes down
    // through both levels, deleting widgets and items, because taking an item out of a layout
    // deletes nothing by itself.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QLayout *row = item->layout()) {
            while (QLayoutItem *child = row->takeAt(0)) {
                delete child->widget();
                if (QLayout *inner = child->layout()) {
                    while (QLayoutItem *leaf = inner->takeAt(0)) {
                        delete leaf->widget();
                        delete leaf;
                    }
                }
                delete child;
            }
        }
        delete item->widget();
        delete item;
    }
    for (const ScreenshotContentWarning &warning : std::as_const(m_warnings)) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new NoticeSymbol(symbolName(warning), this), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *title = new KitLabel(titleLine(warning), calloutFont(QFont::DemiBold), noticeText, this);
        title->setWordWrap(true);
        texts->addWidget(title);
        auto *detail = new KitLabel(warning.detail(), captionFont(), Theme::secondary(), this);
        detail->setWordWrap(true);
        texts->addWidget(detail);
        const auto *duplicate = warning.as<ScreenshotContentWarning::DuplicateName>();
        if (duplicate && duplicate->suggestion && m_onUseName) {
            auto *use = new UseNameButton(this);
            // The suggestion is captured by value, so the click handler does not refer to the
            // warning inside m_warnings.
            const QString suggestion = *duplicate->suggestion;
            connect(use, &QAbstractButton::clicked, this, [this, suggestion]() {
                if (m_onUseName)
                    m_onUseName(suggestion);
            });
            texts->addWidget(use, 0, Qt::AlignLeft);
        }
        // Stretch 1 gives the text column all width left beside the symbol.
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    setVisible(!m_warnings.isEmpty());
}

int ContentWarningNotice::heightForWidth(int width) const
{
    // The layout's total height for the width includes the 8 px top and bottom margins.
    return layout()->totalHeightForWidth(width);
}

void ContentWarningNotice::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Long details wrap onto further lines: the notice grows rather than
    // letting its rows overlap.
    const int needed = heightForWidth(width());
    // Setting only a positive, changed value avoids a new layout pass on each resize when the
    // needed height stays the same.
    if (needed > 0 && minimumHeight() != needed)
        setMinimumHeight(needed);
}

void ContentWarningNotice::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The wash and border colours depend on the appearance, so a palette change repaints them.
    if (event->type() == QEvent::PaletteChange)
        update();
}

QColor ContentWarningNotice::groundOver(const QColor &under) const
{
    return Theme::seenOver(noticeWash(isDark(this)), under);
}

void ContentWarningNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // Fills a rectangle with corner radius 12 with the wash, then draws a 0.8 px border in the
    // warning colour at 45% opacity.
    painter.fillPath(roundedPath(r, 12), noticeWash(isDark(this)));
    strokeInside(painter, r, 12, 0.8, Theme::withOpacity(Theme::warning(), 0.45));
}

} // namespace Lumio::Kit
