/*
 * Lays out a check result as a 20-pixel status symbol beside a column of wrapped text. The symbol
 * and its colour follow check.ok, and the detail line is added only when the check carries one.
 * The check is kept by value so it can be read back later.
 */
#include "UI/Setup/CheckRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Setup/GuideParts.h"
#include "UI/Setup/SymbolView.h"

namespace Lumio {

CheckRow::CheckRow(const DriveSetupTexts::Check &check, QWidget *parent) : QWidget(parent), m_check(check)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *symbol = new SymbolView(check.ok ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle.fill"),
                                  20, check.ok ? Theme::success() : Theme::warning(), this);
    symbol->setObjectName(QStringLiteral("checkSymbol"));
    // Top alignment keeps the symbol beside the first line when the text wraps over several lines.
    row->addWidget(symbol, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *text = GuideParts::wrapped(check.text, Kit::bodyFont(QFont::Medium), Theme::primary(), this);
    text->setObjectName(QStringLiteral("checkText"));
    texts->addWidget(text);
    if (check.detail) {
        auto *detail = GuideParts::wrapped(*check.detail, Kit::calloutFont(), Theme::secondary(), this);
        detail->setObjectName(QStringLiteral("checkDetail"));
        texts->addWidget(detail);
    }
    row->addLayout(texts, 1);
}

CheckRow::~CheckRow() = default;

} // namespace Lumio
