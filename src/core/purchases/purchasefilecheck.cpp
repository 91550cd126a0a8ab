/*
 * Checks the card file, the result file and the win file of a folder, and reports each problem
 * through FileCheck with a file name and line. The card pass must run first: it gathers each
 * card's number field and line, and the result pass checks every checked result against them.
 * After that, the number of results is compared with the number of cards. The win file is only
 * parsed, and its first damaged line is reported.
 */
#include "core/purchases/purchasefilecheck.h"

#include "core/common/loto6.h"
#include "core/common/textrules.h"
#include "core/purchases/purchasecard.h"
#include "core/purchases/purchasefiles.h"
#include "core/purchases/winrecords.h"

#include <QFileInfo>

namespace kazuna {

void checkPurchaseFiles(const QDir& dir, FileCheck& c) {
    // Each card's number field and line, to hold the results against.
    std::vector<qint64> cardNumbers;
    // The line of each card in the file, so that a count mismatch can point at the first card
    // without a result.
    std::vector<int> cardLines;
    // Stays false while the card file exists but cannot be read. The result checks that need the
    // cards are then skipped.
    bool cardsRead = false;
    if (const auto text = c.text(dir, CardFileName)) {
        cardsRead = true;
        c.lines(CardFileName, *text, PurchaseCard::FieldCount,
                [&](std::span<const QStringView> f, qsizetype, int line) {
                    // The number field (field 1) of each card, indexed by the card's place minus
                    // 1.
                    cardNumbers.push_back(qint64(leadingNumber(f[0])));
                    cardLines.push_back(line);
                    // 38 − 3 − 30 = 5, so line A is f[5..10], which matches firstFieldOf(1) = 6.
                    // The last three fields (continuous, units, draws) are not line numbers.
                    const int first =
                        PurchaseCard::FieldCount - 3 - CardLineCount * MainNumberCount;
                    for (int k = 0; k < CardLineCount; ++k) {
                        // A bitmask with bit n set once number n has been seen in this line.
                        // Numbers reach it only after the range check, so n ≤ HighestNumber.
                        quint64 seen = 0;
                        for (int i = first + k * MainNumberCount;
                             i < first + (k + 1) * MainNumberCount; ++i) {
                            if (!c.inRange(f[i], 0, HighestNumber)) {
                                c.add(CardFileName, line,
                                      QStringLiteral("「%1」は0～%2の数字ではありません。")
                                          .arg(f[i].trimmed())
                                          .arg(HighestNumber));
                                // The first out-of-range value ends the checks of this card,
                                // including its later lines.
                                return;
                            }
                            const int n = int(leadingNumber(f[i]));
                            // 0 is excluded because several empty places in one line are allowed.
                            // A repeat is reported, and the check goes on.
                            if (n != 0 && (seen & (quint64(1) << n)))
                                c.add(CardFileName, line,
                                      QStringLiteral("%1の数字「%2」が2回あります。")
                                          .arg(QChar(u'A' + k))
                                          .arg(n));
                            seen |= quint64(1) << n;
                        }
                    }
                });
        // Cards after a damaged line are unknown: the results are not held against them.
        cardsRead = c.lastScanComplete;
    } else if (!QFileInfo::exists(dir.filePath(CardFileName))) {
        // A missing card file counts as read with no cards, so any result line is reported as
        // having no card.
        cardsRead = true;
    }

    if (const auto text = c.text(dir, ResultFileName)) {
        std::vector<int> resultLines;
        c.lines(ResultFileName, *text, CardResult::FieldCount,
                [&](std::span<const QStringView> f, qsizetype index, int line) {
                    resultLines.push_back(line);
                    for (int i = CardResult::FirstCode - 1;
                         i < CardResult::FirstCode - 1 + ResultSlotCount; ++i)
                        if (!c.inRange(f[i], 0, 6)) {
                            c.add(ResultFileName, line,
                                  QStringLiteral("「%1」は照合結果（0～6）ではありません。")
                                      .arg(f[i].trimmed()));
                            break;
                        }
                    // A result records the card's place when it was checked; a card only moves
                    // up (a deletion before it) and is renumbered only when registered again,
                    // which clears its result. So a checked result's number lies between its
                    // line and the card's own number: outside, the two files have slipped apart.
                    if (!cardsRead || index > qsizetype(cardNumbers.size()) ||
                        leadingNumber(f[CardResult::Checked - 1]) == 0)
                        return;
                    // Results beyond the card count, and results not marked as checked, were
                    // skipped just above. For example, with index 3 and card number 5, the result
                    // number must lie in 3..5, so 2 or 6 is reported. When the card's number is
                    // below its place, only the lower bound applies.
                    const qint64 number = qint64(leadingNumber(f[0]));
                    const qint64 card = cardNumbers[std::size_t(index - 1)];
                    if (number < index || (card >= index && number > card))
                        c.add(ResultFileName, line,
                              QStringLiteral("照合結果のカード番号「%1」が、%2枚目のカード"
                                             "（カード番号%3）と合いません。")
                                  .arg(number)
                                  .arg(index)
                                  .arg(card));
                });
        // If there are 3 results and 5 cards, the message goes to cardLines[3], the fourth card.
        // If there are more results than cards, it goes to the first result past the last card.
        const qsizetype results = qsizetype(resultLines.size());
        const qsizetype cards = qsizetype(cardNumbers.size());
        if (cardsRead && results < cards)
            c.add(CardFileName, cardLines[std::size_t(results)],
                  QStringLiteral("このカードから先の照合結果が「%1」にありません"
                                 "（照合結果%2件、カード%3枚）。")
                      .arg(ResultFileName)
                      .arg(results)
                      .arg(cards));
        else if (cardsRead && results > cards)
            c.add(ResultFileName, resultLines[std::size_t(cards)],
                  QStringLiteral("この照合結果から先に当たるカードが「%1」にありません"
                                 "（照合結果%2件、カード%3枚）。")
                      .arg(CardFileName)
                      .arg(results)
                      .arg(cards));
    }
    // parse stops at the first damaged line, so at most one problem is reported for this file.
    if (const auto text = c.text(dir, WinFileName)) {
        std::vector<WinMark> marks;
        const WinRecords::Load load = WinRecords::parse(*text, &marks);
        if (load.status != ReadStatus::Ok)
            c.add(WinFileName, load.line, QStringLiteral("この行が壊れています。"));
    }
}

} // namespace kazuna
