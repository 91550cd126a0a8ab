/*
 * Builds the draw-history printout as a `Printout`: a heading, a line per draw, optionally three
 * prize lines per draw, and a closing notice. `drawPrintout` either copies the five rows the
 * window shows, or reads draws first..last from the table through `drawLine` and `prizeLines`.
 * `drawNumberPadding` pads the draw numbers so their columns line up. `prize` formats one rank's
 * winners and amount for `prizeLines`.
 */
#include "core/print/drawprintout.h"

#include "core/common/textrules.h"

#include <algorithm>

namespace kazuna {

namespace {
const QString Title = QStringLiteral("【Kazuna】過去データ一覧");
const QString Bonus = QStringLiteral("    ボーナス： ");

// Counts decimal digits, e.g. 2100 gives 4; zero and negative numbers count as one digit.
int digits(qint64 n) {
    int count = 1;
    for (; n >= 10; n /= 10)
        ++count;
    return count;
}

// Part of a prize line: "口" after the winners, the amount in yen, ".-" and an ideographic blank.
QString prize(const PrizeTable& prizes, qint64 draw, int rank) {
    // Each rank takes two prize fields, winners then amount; rank 3 reads fields `FirstShown + 4`
    // and `FirstShown + 5`.
    const int winners = PrizeTable::FirstShown + 2 * (rank - 1);
    return QString::number(PrizeTable::amount(prizes.field(draw, winners))) +
           QStringLiteral("口 ") +
           yenCurrency(PrizeTable::amount(prizes.field(draw, winners + 1))) +
           QStringLiteral(".-　");
}

// A rule of 61 dashes frames the notice and the contact lines, each indented by `indent` blanks.
QStringList closingNotice(int indent, const MakerContact& contact) {
    const QString h = blanks(indent);
    const QString rule(61, QLatin1Char('-'));
    return QStringList{
               h + rule,
               h + QStringLiteral("  最後に・・・"),
               h + QStringLiteral("  当選番号の案内は､万全を尽くしますが､最終的なご確認は"),
               h + QStringLiteral("  発売元発表のものと照合してください｡"),
               h + QStringLiteral("  当方では､いかなる損害に対しましても一切の責任を負いかねます｡"),
               h + QStringLiteral("  あらかじめご了承ください｡"),
           } +
           contact.lines(h + QStringLiteral("    ")) + QStringList{h + rule};
}
} // namespace

// With a last draw of 2100, draw 7 gets 1 + 2 × (4 − 1) = 7 blanks, and draw 2100 gets 1.
int drawNumberPadding(qint64 draw, qint64 last) {
    // One blank at least; two more for every digit the draw has fewer than the last draw.
    return 1 + 2 * std::max(0, digits(last) - digits(draw));
}

// The main numbers are record fields 3 onward and the bonus is field 9, each written by the
// two-digit rule.
QString drawLine(const DrawRecord& record, qint64 draw, qint64 last, int margin) {
    QStringList mains;
    for (int i = 1; i <= MainNumberCount; ++i)
        mains.append(twoDigit(record.field(2 + i)));
    return blanks(margin) + QStringLiteral("第") + blanks(drawNumberPadding(draw, last)) +
           QString::number(draw) + QStringLiteral(" 回    本数字： ") +
           mains.join(QStringLiteral(", ")) + Bonus + twoDigit(record.field(9));
}

QStringList prizeLines(const PrizeTable& prizes, qint64 draw, int margin, PrintForm form) {
    if (!prizes.has(draw))
        return {};
    // The prize lines start 16 blanks further in than the draw lines.
    const QString indent = blanks(margin) + blanks(16);
    // Only the first prize has a form of its own for a draw without winners.
    const QString first =
        PrizeTable::amount(prizes.field(draw, PrizeTable::FirstShown)) != 0
            ? QString(QStringLiteral("１等：") + prize(prizes, draw, 1) + blanks(6))
            : QString(QStringLiteral("１等：") + blanks(6) + QStringLiteral("該当なし") +
                      blanks(16));
    // The printed form puts two more blanks after the carry-over label than the preview does.
    const QString carryOver = form == PrintForm::Printed ? QStringLiteral("キャリーオーバー：  ")
                                                         : QStringLiteral("キャリーオーバー：");
    return {
        indent + first + QStringLiteral("２等：") + prize(prizes, draw, 2) + blanks(6) +
            QStringLiteral("３等：") + prize(prizes, draw, 3),
        indent + QStringLiteral("４等：") + prize(prizes, draw, 4) + blanks(7) +
            QStringLiteral("５等：") + prize(prizes, draw, 5),
        indent + carryOver +
            yenCurrency(PrizeTable::amount(prizes.field(draw, PrizeTable::CarryOver))) +
            QStringLiteral(".-　"),
    };
}

Printout drawPrintout(const DrawPrintSource& source, const PrintChoice& choice, PrintForm form,
                      const MakerContact& contact) {
    const QString h = blanks(choice.headingIndent);
    const int l = choice.margin;
    // Prize lines need both the target that asks for them and a prize table to read.
    const bool withPrizes = choice.target == PrintChoice::NumbersAndPrizes && source.prizes;
    Printout out;
    // Two breaks after the preview heading and a gap of three before the closing block replace the
    // `Printout` defaults of one and two.
    out.previewHeadingBreaks = 2;
    out.closingGap = 3;
    out.closing = closingNotice(choice.headingIndent, contact);

    auto headings = [&](const QString& first, const QString& last, bool shownRange) {
        const QString single = QStringLiteral("第 ") + first + QStringLiteral(" 回");
        const QString range =
            QString(single + QStringLiteral(" ～ 第 ") + last + QStringLiteral(" 回"));
        // The printed heading of the shown rows always names two draws; the preview's names one
        // when both are the same.
        out.heading = h + Title + blanks(2) + (first == last && !shownRange ? single : range);
        out.previewHeading = h + Title + QStringLiteral("・ ") + (first == last ? single : range);
    };
    auto addPrizes = [&](qint64 draw) {
        if (withPrizes)
            out.body += prizeLines(*source.prizes, draw, l, form);
    };

    // Rows 0 and 4 give the heading's range, and the labels are printed exactly as shown.
    // `leadingInteger` turns a row's draw label back into a number for the prize lookup.
    if (choice.range == PrintChoice::Shown) {
        // The list exactly as the window shows it.
        headings(source.shown[0].draw, source.shown[4].draw, true);
        for (const ShownDraw& row : source.shown) {
            out.body.append(
                blanks(l) + QStringLiteral("第 ") + row.draw + QStringLiteral(" 回    本数字： ") +
                QStringList(row.mains.begin(), row.mains.end()).join(QStringLiteral(", ")) + Bonus +
                row.bonus);
            addPrizes(leadingInteger(row.draw));
        }
        return out;
    }

    // "All" means 1..recordCount, while a chosen range is taken as given. The heading names the
    // requested range even when fewer lines follow, and a range with first above last prints none.
    const qint64 first = choice.range == PrintChoice::All ? 1 : choice.first;
    const qint64 last = choice.range == PrintChoice::All ? source.recordCount : choice.last;
    headings(QString::number(first), QString::number(last), false);
    // The loop never goes below draw 1 or past the stored count. It stops at the first draw the
    // table lacks, so later draws are left out as well.
    for (qint64 d = std::max<qint64>(first, 1); d <= last && d <= source.recordCount; ++d) {
        if (!source.table.has(static_cast<int>(d)))
            break;
        out.body.append(drawLine(source.table[static_cast<int>(d)], d, last, l));
        addPrizes(d);
    }
    return out;
}

} // namespace kazuna
