#include "core/results/cardexport.h"

#include "core/check/cardcheck.h"
#include "core/check/prizemoney.h"
#include "core/check/purchaseledger.h"
#include "core/common/loto6.h"
#include "core/draws/claimdeadline.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "core/purchases/purchasefiles.h"
#include "core/purchases/winrecords.h"

#include <QStringList>

#include <array>
#include <charconv>

namespace kazuna {

namespace {

// The export is made as UTF-8 bytes straight away, numbers and dates appended as their digits
// without a string of their own: an export of every card appends more than a million of them.
void appendNumber(QByteArray& text, qint64 n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    text.append(digits, qsizetype(end - digits));
}

// "yyyy/MM/dd"; nothing for an invalid date.
void appendDate(QByteArray& text, QDate date) {
    if (!date.isValid())
        return;
    if (date.year() < 1000 || date.year() > 9999) {
        text += date.toString(QStringLiteral("yyyy/MM/dd")).toUtf8();
        return;
    }
    char digits[10];
    const auto two = [](char* at, int n) {
        at[0] = char('0' + n / 10);
        at[1] = char('0' + n % 10);
    };
    two(digits, date.year() / 100);
    two(digits + 2, date.year() % 100);
    digits[4] = '/';
    two(digits + 5, date.month());
    digits[7] = '/';
    two(digits + 8, date.day());
    text.append(digits, 10);
}

void appendRank(QByteArray& text, qint64 code) {
    static const QByteArray Rank = QStringLiteral("等").toUtf8();
    static const QByteArray Miss = QStringLiteral("ハズレ").toUtf8();
    static const QByteArray Unchecked = QStringLiteral("未照会").toUtf8();
    if (code >= 1 && code <= 5) {
        appendNumber(text, code);
        text += Rank;
        return;
    }
    text += code == 6 ? Miss : Unchecked;
}

QString loadProblem(const CardStore::FileLoad& load, const QString& name) {
    if (!load.kept)
        return {};
    return QStringLiteral("「%1」を正しく読み込めませんでした。%2")
        .arg(name, load.tooMany ? QStringLiteral("カードが多すぎます。")
                                : describeReadFailure(load.status, load.line));
}

// The rank of line `k` in the `i`-th draw of a card (0-based), as its check found it.
qint64 lineCode(const PurchaseCard& card, const CardResult& result, const CardCheck& check, int i,
                int k) {
    if (!result.checked())
        return NotChecked;
    // A single-draw card keeps every line's rank itself.
    if (card.field(PurchaseCard::Continuous) == 0)
        return result.code(k);
    // A continuous card keeps only the best rank of each draw; its lines are judged again against
    // the same draws, for the draws its check reached.
    if (result.code(i + 1) == NotChecked || i >= int(check.draws.size()))
        return NotChecked;
    const std::vector<CheckedLine>& lines = check.draws[std::size_t(i)].lines;
    return k <= int(lines.size()) ? lines[std::size_t(k - 1)].rank : NotChecked;
}

// What a line of `rank` won in `draw`: the yen for every unit bought as plain digits, "未発表"
// while the prizes are not out, "該当なし" for a rank the prize record says nobody won; empty
// for a line that did not win.
void appendLineYen(QByteArray& text, const PrizeTable& prizes, qint64 draw, qint64 rank,
                   qint64 units) {
    if (rank < 1 || rank > 5)
        return;
    const PrizeAmount prize = prizeAmount(prizes, draw, int(rank));
    if (prize.published())
        appendNumber(text, timesClamped(prize.yen, units));
    else
        text += prizeAmountText(prize).toUtf8();
}

} // namespace

CardExport exportCards(PurchaseBook& book, const DrawHistory& history) {
    CardExport out;
    if (!book.isLoaded()) {
        const CardStore::LoadReport report = book.load();
        out.error = loadProblem(report.cards, CardFileName);
        if (out.error.isEmpty())
            out.error = loadProblem(report.results, ResultFileName);
    }
    if (out.error.isEmpty() && book.protectedFiles())
        out.error = QStringLiteral("「%1」か「%2」を正しく読み込めませんでした。")
                        .arg(CardFileName, ResultFileName);
    if (!out.error.isEmpty())
        return out;

    const PreparedDraws draws(history.table(), history.drawCount());
    const MoneyBasis basis(history);
    QByteArray text = QStringLiteral("\uFEFFカード番号,購入日,抽選回,継続回数,口数,A,B,C,D,E,"
                                     "A等級,B等級,C等級,D等級,E等級,金額,当選金額,金額未発表,"
                                     "A当選金額,B当選金額,C当選金額,D当選金額,E当選金額,"
                                     "支払期限,換金済み,換金日\r\n")
                          .toUtf8();
    text.reserve(qsizetype(book.cardCount()) * 160);
    const std::vector<QString> keys = cardKeys(book.store());
    const WinRecords& marks = book.wins();
    for (int c = 1; c <= book.cardCount(); ++c) {
        const PurchaseCard& card = book.card(c);
        const CardResult& result = book.result(c);
        const LedgerRow ledger = PurchaseLedger::rowOf(c, card, result, basis);
        const CardDraws range = cardDraws(card);
        const bool continuous = card.field(PurchaseCard::Continuous) != 0;
        const CardCheck check =
            continuous && result.checked() ? checkCard(card, result, draws) : CardCheck{};
        const int lines = card.linesUsed();
        // The five lines' numbers, "01 02 03 04 05 06" each, the same for every row of the card.
        // Rows are appended field by field: a list of strings per row cost most of the export.
        QByteArray numbers;
        for (int k = 1; k <= CardLineCount; ++k) {
            if (k > 1)
                numbers += ',';
            if (k > lines)
                continue;
            bool first = true;
            for (qint64 n : card.line(k).numbers) {
                if (!first)
                    numbers += ' ';
                first = false;
                if (n >= 0 && n <= 9)
                    numbers += '0';
                appendNumber(numbers, n);
            }
        }
        QByteArray bought;
        appendDate(bought, ledger.bought);
        const int rows = range.valid() ? range.count : 1;
        for (int i = 0; i < rows; ++i) {
            appendNumber(text, c);
            text += ',';
            text += bought;
            text += ',';
            if (range.valid())
                appendNumber(text, range.first + i);
            text += ',';
            appendNumber(text, card.draws());
            text += ',';
            appendNumber(text, card.units());
            text += ',';
            text += numbers;
            std::array<qint64, CardLineCount> codes{};
            bool won = false;
            for (int k = 1; k <= CardLineCount; ++k) {
                text += ',';
                if (k > lines)
                    continue;
                codes[std::size_t(k - 1)] = lineCode(card, result, check, i, k);
                appendRank(text, codes[std::size_t(k - 1)]);
                won = won || (codes[std::size_t(k - 1)] >= 1 && codes[std::size_t(k - 1)] <= 5);
            }
            if (i == 0) {
                text += ',';
                appendNumber(text, ledger.cost);
                text += ',';
                appendNumber(text, ledger.won);
                text += ',';
                appendNumber(text, ledger.unknown);
            } else {
                text += ",,,";
            }
            // Per winning line its yen; per winning draw of the card its claim (one ticket is
            // cashed for all of its lines of a draw at once).
            const qint64 draw = range.valid() ? range.first + i : 0;
            for (int k = 1; k <= CardLineCount; ++k) {
                text += ',';
                appendLineYen(text, history.prizes(), draw, codes[std::size_t(k - 1)],
                              card.units());
            }
            if (won && draw >= 1 && draw <= MaxDraws) {
                text += ',';
                appendDate(text, claimDeadlineOfDraw(int(draw)));
                const WinMark* mark = marks.find(int(draw), keys[std::size_t(c)]);
                const bool claimed = mark && mark->claimed.isValid();
                static const QByteArray Yes = QStringLiteral(",はい,").toUtf8();
                static const QByteArray No = QStringLiteral(",いいえ,").toUtf8();
                text += claimed ? Yes : No;
                if (claimed)
                    appendDate(text, mark->claimed);
            } else {
                text += ",,,";
            }
            text += "\r\n";
        }
    }
    out.bytes = std::move(text);
    out.cards = book.cardCount();
    return out;
}

} // namespace kazuna
