/*
 * Records a printout as an ordered list of items, so each font change sits just before the lines
 * it governs; `lines` gives the text without the font items.
 */
#include "core/print/printdocument.h"

namespace kazuna {

void PrintDocument::setFont(const PrintFont& font) {
    m_items.append({PrintItem::SetFont, {}, font});
}

void PrintDocument::addLine(const QString& text) {
    m_items.append({PrintItem::Line, text, {}});
}

void PrintDocument::addLines(const QStringList& lines) {
    for (const QString& line : lines)
        addLine(line);
}

QStringList PrintDocument::lines() const {
    QStringList out;
    for (const PrintItem& item : m_items)
        if (item.kind == PrintItem::Line)
            out.append(item.text);
    return out;
}

} // namespace kazuna
