/*
 * Builds the purchase-history printout. It has a heading with the card numbers, then for each card
 * a date line, a draw-range and amount line, number lines optionally followed by results, and a
 * winnings line. A closing block with the program's version ends it. `purchasePrintout` picks the
 * range of cards and `addCard` formats each one. `resultText`, `drawRangeText` and `wonLine`
 * supply the pieces of text and are declared for use elsewhere too.
 */
#include "core/print/purchaseprintout.h"

#include "core/check/cardmoney.h"

#include <QStringList>

#include <algorithm>

namespace kazuna {

namespace {
const QString Title = QStringLiteral("【Kazuna】購入履歴データ一覧  No. ");

QStringList closingBlock(int indent, const MakerContact& contact) {
    const QString h = blanks(indent);
    const QString rule(61, QLatin1Char('-'));
    // The version text is built from the three version macros, e.g. major 1, minor 2, patch 3
    // gives "1.2.3".
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(KAZUNA_VERSION_MAJOR)
                                .arg(KAZUNA_VERSION_MINOR)
                                .arg(KAZUNA_VERSION_PATCH);
    // The block names the program and its version already, so only real addresses are added.
    return QStringList{
               h + rule,
               h + QStringLiteral(" 【 Kazuna 】   ～ﾊﾞｰｼﾞｮﾝ ") + version + QStringLiteral(" ～ "),
               h + QStringLiteral("           作成者：　") + contact.author,
           } +
           contact.addressLines(h + QStringLiteral("  ")) + QStringList{h + rule};
}

void addCard(QStringList& body, const CardStore& store, int c, bool withResults, int margin,
             const MoneyBasis* money) {
    const PurchaseCard& card = store.card(c);
    const CardResult& result = store.result(c);
    const QString l = blanks(margin);
    // The card stores the year counted from 2000, and the month and day counted from 0, hence the
    // offsets.
    body.append(l + QStringLiteral("No. %1  購入日： %2年%3月%4日")
                        .arg(card.field(PurchaseCard::Number))
                        .arg(card.field(PurchaseCard::YearPos) + 2000)
                        .arg(card.field(PurchaseCard::MonthPos) + 1)
                        .arg(card.field(PurchaseCard::DayPos) + 1));

    // The amount comes from the number lines actually used, the units per line and the number of
    // draws.
    const PrintNumbers numbers = printNumbers(store.card(c));
    body.append(l + blanks(9) + drawRangeText(card) + blanks(4) + QStringLiteral("各口数： ") +
                QString::number(card.units()) + QStringLiteral("口") + blanks(4) +
                QStringLiteral("購入金額： ") +
                amountText(purchaseAmount(numbers.linesUsed, card.units(), card.draws())));

    const bool continuous = card.field(PurchaseCard::Continuous) != 0;
    // One result per draw of a continuous purchase, at most one per result slot.
    const int draws = static_cast<int>(
        std::clamp<qint64>(card.field(PurchaseCard::DrawsPos) + 1, 1, ResultSlotCount));
    for (int i = 1; i <= numbers.linesUsed; ++i) {
        const auto& texts = numbers.text[i - 1];
        QString line = l + blanks(20) + QStringList(texts.begin(), texts.end()).join(blanks(2));
        if (withResults) {
            line += QStringLiteral("  -->");
            // A continuous card lists the result of every draw on each number line, e.g. "  -->
            // １等,  はずれ,  未照会" for three draws. A single-draw card shows result slot i on line i.
            if (continuous) {
                for (int j = 1; j <= draws; ++j)
                    line += (j == 1 ? QString() : QStringLiteral(",")) + blanks(2) +
                            resultText(result.code(j));
            } else {
                line += blanks(2) + resultText(result.code(i));
            }
        }
        // Each number line carries a line break of its own, so a blank line follows it.
        body.append(line);
        body.append(QString());
    }
    // The winnings line needs both results and a money basis, and is left out when there is
    // nothing to say.
    if (withResults && money) {
        const QString won = wonLine(card, result, *money);
        if (!won.isEmpty())
            body.append(l + blanks(20) + won);
    }
    // A blank line separates one card from the next.
    body.append(QString());
}
} // namespace

// With no known winnings and none pending, it returns empty text. With only amounts not yet
// published it says so. Otherwise it gives the known total, marked when some amounts are still
// unpublished.
QString wonLine(const PurchaseCard& card, const CardResult& result, const MoneyBasis& basis) {
    const CardMoney money = cardMoney(card, result, basis);
    if (money.total == 0 && money.unknown == 0)
        return {};
    if (money.total == 0)
        return QStringLiteral("当選金額： 未発表");
    return QStringLiteral("当選金額： ") + amountText(money.total) +
           (money.unknown > 0 ? QStringLiteral("＋未発表") : QString());
}

// Code 0 means not yet checked, 1 to 5 are the prize ranks and 6 is a miss.
QString resultText(qint64 code) {
    switch (code) {
    case 0:
        return QStringLiteral("未照会");
    case 1:
        return QStringLiteral("１等");
    case 2:
        return QStringLiteral("２等");
    case 3:
        return QStringLiteral("３等");
    case 4:
        return QStringLiteral("４等");
    case 5:
        return QStringLiteral("５等");
    case 6:
        return QStringLiteral("はずれ");
    default:
        // Only a damaged results file holds other codes.
        return QStringLiteral("---");
    }
}

// Only a continuous card with DrawsPos 1..4 names a range: draw 2100 with DrawsPos 4 gives "第
// 2100回 ～ 第 2104回". Every other card names its single draw.
QString drawRangeText(const PurchaseCard& card) {
    const qint64 draw = card.field(PurchaseCard::Draw);
    const qint64 k = card.field(PurchaseCard::DrawsPos);
    if (card.field(PurchaseCard::Continuous) != 0 && k >= 1 && k <= 4)
        return QStringLiteral("第 %1回 ～ 第 %2回").arg(draw).arg(draw + k);
    return QStringLiteral("第 %1回").arg(draw);
}

Printout purchasePrintout(const CardStore& store, int shownCard, const PrintChoice& choice,
                          const MakerContact& contact, const MoneyBasis* money) {
    // The "Shown" range prints only the card the window shows; then the heading names one number,
    // because first equals last.
    qint64 first = shownCard;
    qint64 last = shownCard;
    if (choice.range == PrintChoice::All) {
        first = 1;
        last = store.cardCount();
    } else if (choice.range == PrintChoice::Chosen) {
        first = choice.first;
        last = choice.last;
    }
    Printout out;
    out.heading =
        blanks(choice.headingIndent) + Title + QString::number(first) +
        (first == last ? QString() : QStringLiteral("  ～ No. ") + QString::number(last)) +
        QStringLiteral(" ");
    // The preview box uses the same heading, including its closing blank.
    out.previewHeading = out.heading;
    out.previewHeadingBreaks = 1;
    out.closingGap = 2;
    out.closing = closingBlock(choice.headingIndent, contact);
    const bool withResults = choice.target == PrintChoice::PurchasesAndResults;
    // Only stored cards: a range can name no card that is not in the history.
    for (qint64 c = std::max<qint64>(first, 1); c <= last && c <= store.cardCount(); ++c)
        addCard(out.body, store, static_cast<int>(c), withResults, choice.margin, money);
    return out;
}

} // namespace kazuna
