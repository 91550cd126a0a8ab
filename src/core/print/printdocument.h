#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kazuna {

// A font as the printouts name it: family, size in points, styles and colour. An empty family
// leaves the choice to the printer.
struct PrintFont {
    QString family;
    double pointSize = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    quint32 color = 0; // 0xRRGGBB

    bool operator==(const PrintFont&) const = default;
};

// One step of a printout: a text line, or a font for the lines after it.
struct PrintItem {
    enum Kind { Line, SetFont } kind = Line;
    QString text;
    PrintFont font;

    bool operator==(const PrintItem&) const = default;
};

// A printout as data: text lines one after another with font changes between them. Positions
// are made with blanks; the printer breaks pages by itself.
class PrintDocument {
public:
    void setFont(const PrintFont& font);
    // An empty text is a blank line.
    void addLine(const QString& text = {});
    void addLines(const QStringList& lines);

    const QList<PrintItem>& items() const { return m_items; }
    // The text lines alone, in order.
    QStringList lines() const;

    bool operator==(const PrintDocument&) const = default;

private:
    QList<PrintItem> m_items;
};

} // namespace kazuna
