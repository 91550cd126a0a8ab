#pragma once

#include "core/print/printdocument.h"

#include <QString>
#include <QStringList>

namespace kazuna {

// What the print options window says to print and how.
struct PrintChoice {
    // Option1(0..2): the records the opener's window shows, all records, records first..last.
    enum Range { Shown = 0, All = 1, Chosen = 2 };
    // Option2(0..3).
    enum Target { Numbers = 0, NumbersAndPrizes = 1, Purchases = 2, PurchasesAndResults = 3 };

    Range range = All;
    Target target = Numbers;
    qint64 first = 0;      // S
    qint64 last = 0;       // E
    int headingIndent = 5; // blanks before the heading and the closing lines
    int margin = 5;        // blanks before the record lines
    PrintFont font = defaultFont();

    // "MS Pゴシック", 11 points, plain, black.
    static PrintFont defaultFont();
};

// The printer font as the print options window holds it, as texts: the default font while no
// name was chosen; else the name, the size, the four style flags ("True"/"False") and the colour
// number (0xRRGGBB as decimal text).
PrintFont printerFont(const QString& name, const QString& size, const QString& bold,
                      const QString& italic, const QString& underline, const QString& strikeout,
                      const QString& color);

// `n` blanks (none for a negative count).
QString blanks(qint64 n);

// The printer and the preview box show the same printout with small differences of form.
enum class PrintForm { Printed, Previewed };

// A printout before it goes to the printer or the preview box.
struct Printout {
    // Printed after a blank line and followed by one.
    QString heading;
    // The preview box's first line, and the line breaks after it.
    QString previewHeading;
    int previewHeadingBreaks = 1;
    QStringList body;
    // Blank lines before the closing block, which is printed at 9 points.
    int closingGap = 2;
    QStringList closing;

    PrintDocument document(const PrintFont& font) const;
    // Lines end with CR LF.
    QString preview() const;
};

} // namespace kazuna
