/*
 * Turns the print options window's text settings into a `PrintFont`. It also renders a `Printout`
 * either as a `PrintDocument` for the printer or as CR LF text for the preview box, both in the
 * order heading, body, gap, closing.
 */
#include "core/print/printout.h"

#include "core/common/textrules.h"

namespace kazuna {

PrintFont PrintChoice::defaultFont() {
    PrintFont f;
    f.family = QStringLiteral("MS Pゴシック");
    f.pointSize = 11;
    return f;
}

namespace {
// "True" in any case, or a text whose leading number is not 0, counts as set; "1" is set, while
// "False" and "0" are not.
bool flag(const QString& text) {
    const QString t = text.trimmed();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || leadingNumber(t) != 0;
}
} // namespace

PrintFont printerFont(const QString& name, const QString& size, const QString& bold,
                      const QString& italic, const QString& underline, const QString& strikeout,
                      const QString& color) {
    if (name.isEmpty())
        return PrintChoice::defaultFont();
    PrintFont f;
    f.family = name;
    const double points = leadingNumber(size);
    // A size of 0, a negative one or unreadable text falls back to the default 11 points.
    f.pointSize = points > 0 ? points : PrintChoice::defaultFont().pointSize;
    f.bold = flag(bold);
    f.italic = flag(italic);
    f.underline = flag(underline);
    f.strikeout = flag(strikeout);
    // Only the low 24 bits are kept, so "16777216" gives 0 (black).
    f.color = static_cast<quint32>(leadingInteger(color)) & 0xFFFFFFu;
    return f;
}

QString blanks(qint64 n) {
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

// The heading gets a blank line before and after it. The gap and the closing block use a 9-point
// copy of the given font, so family and styles carry over.
PrintDocument Printout::document(const PrintFont& font) const {
    PrintDocument doc;
    doc.setFont(font);
    doc.addLine();
    doc.addLine(heading);
    doc.addLine();
    doc.addLines(body);
    PrintFont small = font;
    small.pointSize = 9;
    doc.setFont(small);
    for (int i = 0; i < closingGap; ++i)
        doc.addLine();
    doc.addLines(closing);
    return doc;
}

QString Printout::preview() const {
    const QString crlf = QStringLiteral("\r\n");
    // Unlike the printed document, the preview starts with the heading itself, with no blank line
    // before it.
    QString text = previewHeading + crlf.repeated(previewHeadingBreaks);
    for (const QString& line : body)
        text += line + crlf;
    text += crlf.repeated(closingGap);
    for (const QString& line : closing)
        text += line + crlf;
    return text;
}

} // namespace kazuna
