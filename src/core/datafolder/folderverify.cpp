#include "core/datafolder/folderverify.h"

#include "core/common/recordfile.h"
#include "core/common/textrules.h"
#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"
#include "core/purchases/purchasecard.h"
#include "core/purchases/purchasefiles.h"
#include "core/purchases/winrecords.h"

#include <QDir>

#include <algorithm>

namespace kazuna {

namespace {

struct Checker {
    QStringList problems;
    bool lastScanComplete = true; // the last `lines` reached the end of its file

    void add(const QString& file, int line, const QString& what) {
        problems << (line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)
                              : QStringLiteral("%1: %2").arg(file, what));
    }

    // The text of a file, or nothing (with the problem noted) when it cannot be read.
    std::optional<QString> text(const QDir& dir, const QString& name) {
        const TextRead read = readDataText(dir.filePath(name));
        if (read.status == ReadStatus::Missing)
            return std::nullopt;
        if (read.status != ReadStatus::Ok) {
            add(name, read.line, describeReadFailure(read.status, read.line));
            return std::nullopt;
        }
        return read.text;
    }

    static bool inRange(QStringView field, double low, double high) {
        if (!isNumberField(field))
            return false;
        const double v = leadingNumber(field);
        return v >= low && v <= high && v == double(qint64(v));
    }

    // Line numbers for positions met in order: each line end is counted once, not once per
    // record (counting from the start every time made a check of a full cards file quadratic).
    struct LineCounter {
        QStringView text;
        qsizetype at = 0;
        int line = 1;
        int operator()(const QChar* position) {
            const qsizetype to = std::clamp<qsizetype>(position - text.data(), at, text.size());
            line += int(text.sliced(at, to - at).count(QLatin1Char('\n')));
            at = to;
            return line;
        }
    };

    // Records that may run over lines (the draw and prize files).
    template <class F>
    void records(const QString& name, QStringView text, int fields, const F& check) {
        qsizetype index = 0;
        LineCounter lineAt{text};
        const ReadStatus status = scanRecords(text, fields, [&](std::span<const QStringView> f) {
            ++index;
            check(f, index, lineAt(f.front().data()));
        });
        if (status != ReadStatus::Ok)
            add(name, lineOf(text, text.size()), describeReadFailure(status));
    }

    // One record per line (the purchase files): the count of records read.
    template <class F>
    qsizetype lines(const QString& name, QStringView text, int fields, const F& check) {
        qsizetype index = 0;
        LineCounter lineAt{text};
        const LineScan scan = scanLines(text, fields, [&](std::span<const QStringView> f) {
            ++index;
            check(f, index, lineAt(f.front().data()));
        });
        lastScanComplete = scan.status == ReadStatus::Ok;
        if (!lastScanComplete)
            add(name, scan.line, QStringLiteral("この行が壊れています。"));
        return index;
    }
};

} // namespace

QStringList verifyDataFolder(const QString& folder) {
    Checker c;
    const QDir dir(folder);

    if (const auto text = c.text(dir, DrawFileName)) {
        c.records(
            DrawFileName, *text, DrawRecord::FieldCount,
            [&](std::span<const QStringView> f, qsizetype index, int line) {
                if (!c.inRange(f[0], double(index), double(index)))
                    c.add(DrawFileName, line,
                          QStringLiteral("第%1回のはずの回号が「%2」です。")
                              .arg(index)
                              .arg(f[0].trimmed()));
                if (!isNumberField(f[1]))
                    c.add(DrawFileName, line,
                          QStringLiteral("「%1」は数字ではありません。").arg(f[1].trimmed()));
                quint64 mains = 0;
                for (int i = 2; i < DrawRecord::FieldCount; ++i) {
                    if (!c.inRange(f[i], 1, HighestNumber)) {
                        c.add(DrawFileName, line,
                              QStringLiteral("「%1」は1～%2の数字ではありません。")
                                  .arg(f[i].trimmed())
                                  .arg(HighestNumber));
                        continue;
                    }
                    const int n = int(leadingNumber(f[i]));
                    const quint64 bit = quint64(1) << n;
                    if (i == DrawRecord::FieldCount - 1) {
                        if (mains & bit)
                            c.add(DrawFileName, line,
                                  QStringLiteral("ボーナス数字「%1」が本数字と同じです。").arg(n));
                    } else if (mains & bit) {
                        c.add(DrawFileName, line,
                              QStringLiteral("本数字「%1」が2回あります。").arg(n));
                    }
                    if (i < DrawRecord::FieldCount - 1)
                        mains |= bit;
                }
            });
    }

    if (const auto text = c.text(dir, PrizeFileName)) {
        c.records(
            PrizeFileName, *text, PrizeTable::FieldCount,
            [&](std::span<const QStringView> f, qsizetype index, int line) {
                if (!c.inRange(f[0], double(index), double(index)))
                    c.add(PrizeFileName, line,
                          QStringLiteral("第%1回のはずの回号が「%2」です。")
                              .arg(index)
                              .arg(f[0].trimmed()));
                for (QStringView field : f)
                    if (!isNumberField(field) || leadingNumber(field) < 0) {
                        c.add(PrizeFileName, line,
                              QStringLiteral("「%1」は金額ではありません。").arg(field.trimmed()));
                        break;
                    }
            });
    }

    // Each card's number field and line, to hold the results against.
    std::vector<qint64> cardNumbers;
    std::vector<int> cardLines;
    bool cardsRead = false;
    if (const auto text = c.text(dir, CardFileName)) {
        cardsRead = true;
        c.lines(CardFileName, *text, PurchaseCard::FieldCount,
                [&](std::span<const QStringView> f, qsizetype, int line) {
                    cardNumbers.push_back(qint64(leadingNumber(f[0])));
                    cardLines.push_back(line);
                    const int first =
                        PurchaseCard::FieldCount - 3 - CardLineCount * MainNumberCount;
                    for (int k = 0; k < CardLineCount; ++k) {
                        quint64 seen = 0;
                        for (int i = first + k * MainNumberCount;
                             i < first + (k + 1) * MainNumberCount; ++i) {
                            if (!c.inRange(f[i], 0, HighestNumber)) {
                                c.add(CardFileName, line,
                                      QStringLiteral("「%1」は0～%2の数字ではありません。")
                                          .arg(f[i].trimmed())
                                          .arg(HighestNumber));
                                return;
                            }
                            const int n = int(leadingNumber(f[i]));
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
    if (const auto text = c.text(dir, WinFileName)) {
        std::vector<WinMark> marks;
        const WinRecords::Load load = WinRecords::parse(*text, &marks);
        if (load.status != ReadStatus::Ok)
            c.add(WinFileName, load.line, QStringLiteral("この行が壊れています。"));
    }
    return c.problems;
}

} // namespace kazuna
