/*
 * Lays out the lucky-number sheet and its text export from the patterns a `QuickPick` has
 * collected. Both format each pattern with `luckyLine`, so the sheet and the file show the same
 * numbers.
 */
#include "core/print/luckysheet.h"

#include <QStringList>

namespace kazuna {

PrintDocument luckySheet(const QuickPick& pick, const QString& dateText,
                         const MakerContact& contact) {
    // The title and the patterns print at 11 points; the font is set before the lines it applies
    // to.
    PrintFont font;
    font.family = QStringLiteral("MS P ゴシック");
    font.pointSize = 11;
    PrintDocument doc;
    doc.setFont(font);
    doc.addLine();
    doc.addLine(QStringLiteral("　　　【Kazuna】ラッキーナンバー（ ") + dateText +
                QStringLiteral(" ）"));
    doc.addLine();
    const QList<QuickPick::Pattern> patterns = pick.collected();
    // Patterns are numbered from 1 in the order `collected` returns them.
    for (int j = 0; j < patterns.size(); ++j) {
        doc.addLine(QStringLiteral("　　　　　〔パターン %1 〕").arg(j + 1));
        doc.addLine(QStringLiteral("　　　　　　　") + luckyLine(patterns[j]));
    }
    // The closing block switches to 9 points through a second font item.
    font.pointSize = 9;
    doc.setFont(font);
    const QString rule = QStringLiteral("　　　") + QString(61, QLatin1Char('-'));
    doc.addLine();
    doc.addLines(
        QStringList{
            rule,
            QStringLiteral("　　　 最後に・・・"),
            QStringLiteral("　　　 このラッキーナンバーは、あくまでも投資の参考です。"),
            QStringLiteral("　　　 ロト６購入の最終判断は御自身の責任でおこなってください｡"),
            QStringLiteral("　　　 当方では､いかなる損害に対しましても一切の責任を負いかねます｡"),
        } +
        contact.lines(QStringLiteral("　　　 ")) + QStringList{rule});
    return doc;
}

// Gives an empty text when nothing was collected; each line ends with CR LF, including the last.
QString luckyText(const QuickPick& pick) {
    QString text;
    for (const QuickPick::Pattern& p : pick.collected())
        text += luckyLine(p) + QStringLiteral("\r\n");
    return text;
}

} // namespace kazuna
