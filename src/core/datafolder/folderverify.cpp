#include "core/datafolder/folderverify.h"

#include "core/common/recordfile.h"
#include "core/common/textrules.h"
#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"
#include "core/purchases/purchasecard.h"
#include "core/purchases/purchasefiles.h"

#include <QDir>

namespace kazuna {

namespace {

struct Checker {
    QStringList problems;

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

    // Records that may run over lines (the draw and prize files).
    template <class F>
    void records(const QString& name, QStringView text, int fields, const F& check) {
        qsizetype index = 0;
        const ReadStatus status = scanRecords(text, fields, [&](std::span<const QStringView> f) {
            ++index;
            check(f, index, lineOf(text, f.front().data() - text.data()));
        });
        if (status != ReadStatus::Ok)
            add(name, lineOf(text, text.size()), describeReadFailure(status));
    }

    // One record per line (the purchase files): the count of records read.
    template <class F>
    qsizetype lines(const QString& name, QStringView text, int fields, const F& check) {
        qsizetype index = 0;
        const LineScan scan = scanLines(text, fields, [&](std::span<const QStringView> f) {
            ++index;
            check(f, index, lineOf(text, f.front().data() - text.data()));
        });
        if (scan.status != ReadStatus::Ok)
            add(name, scan.line, QStringLiteral("この行が壊れています。"));
        return index;
    }
};

} // namespace

QStringList verifyDataFolder(const QString& folder) {
    Checker c;
    const QDir dir(folder);

    if (const auto text = c.text(dir, DrawFileName)) {
        c.records(DrawFileName, *text, DrawRecord::FieldCount,
                  [&](std::span<const QStringView> f, qsizetype index, int line) {
                      if (!c.inRange(f[0], double(index), double(index)))
                          c.add(DrawFileName, line,
                                QStringLiteral("第%1回のはずの回号が「%2」です。")
                                    .arg(index)
                                    .arg(f[0].trimmed()));
                      if (!isNumberField(f[1]))
                          c.add(DrawFileName, line,
                                QStringLiteral("「%1」は数字ではありません。").arg(f[1].trimmed()));
                      for (int i = 2; i < DrawRecord::FieldCount; ++i)
                          if (!c.inRange(f[i], 1, HighestNumber))
                              c.add(DrawFileName, line,
                                    QStringLiteral("「%1」は1～%2の数字ではありません。")
                                        .arg(f[i].trimmed())
                                        .arg(HighestNumber));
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

    qsizetype cards = -1;
    if (const auto text = c.text(dir, CardFileName)) {
        cards = c.lines(CardFileName, *text, PurchaseCard::FieldCount,
                        [&](std::span<const QStringView> f, qsizetype, int line) {
                            const int first =
                                PurchaseCard::FieldCount - 3 - CardLineCount * MainNumberCount;
                            for (int i = first; i < first + CardLineCount * MainNumberCount; ++i)
                                if (!c.inRange(f[i], 0, HighestNumber)) {
                                    c.add(CardFileName, line,
                                          QStringLiteral("「%1」は0～%2の数字ではありません。")
                                              .arg(f[i].trimmed())
                                              .arg(HighestNumber));
                                    break;
                                }
                        });
    } else if (!QFileInfo::exists(dir.filePath(CardFileName))) {
        cards = 0;
    }

    if (const auto text = c.text(dir, ResultFileName)) {
        const qsizetype results = c.lines(ResultFileName, *text, CardResult::FieldCount,
                                          [](std::span<const QStringView>, qsizetype, int) {});
        if (cards >= 0 && results != cards)
            c.add(ResultFileName, 0,
                  QStringLiteral("照合結果が%1件、「%2」のカードが%3件で、数が合いません。")
                      .arg(results)
                      .arg(CardFileName)
                      .arg(cards));
    }
    return c.problems;
}

} // namespace kazuna
