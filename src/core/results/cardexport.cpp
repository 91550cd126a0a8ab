#include "core/results/cardexport.h"

#include "core/common/recordfile.h"
#include "core/purchases/purchasecard.h"
#include "core/purchases/purchasefiles.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace kazuna {

namespace {

QString readInto(const QString& path, int fields, QList<Record>* records) {
    const RecordRead read = readRecords(path, fields);
    if (read.status == ReadStatus::Missing)
        return {};
    if (read.status != ReadStatus::Ok)
        return QStringLiteral("「%1」：%2")
            .arg(QFileInfo(path).fileName(), describeReadFailure(read));
    *records = read.records;
    return {};
}

QString resultText(qint64 code) {
    if (code == 0)
        return QStringLiteral("未照会");
    if (code >= 1 && code <= 5)
        return QString::number(code) + QStringLiteral("等");
    return code == 6 ? QStringLiteral("ハズレ") : QString();
}

} // namespace

CardExport exportCards(const QString& folder) {
    CardExport out;
    QList<Record> cards;
    QList<Record> results;
    out.error = readInto(QDir(folder).filePath(CardFileName), PurchaseCard::FieldCount, &cards);
    if (out.error.isEmpty())
        out.error =
            readInto(QDir(folder).filePath(ResultFileName), CardResult::FieldCount, &results);
    if (!out.error.isEmpty())
        return out;
    QString text = QStringLiteral("\uFEFFカード番号,購入日,開始回,継続回数,口数,A,B,C,D,E,金額,"
                                  "結果1,結果2,結果3,結果4,結果5\r\n");
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const PurchaseCard card = PurchaseCard::fromRecord(cards[i]);
        const QDate date(2000 + int(card.field(PurchaseCard::YearPos)),
                         int(card.field(PurchaseCard::MonthPos)) + 1,
                         int(card.field(PurchaseCard::DayPos)) + 1);
        QStringList row;
        row << QString::number(i + 1)
            << (date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString())
            << (card.field(PurchaseCard::Draw) > 0 ? QString::number(card.field(PurchaseCard::Draw))
                                                   : QString())
            << QString::number(card.draws()) << QString::number(card.units());
        for (int k = 1; k <= CardLineCount; ++k) {
            QStringList numbers;
            if (k <= card.linesUsed())
                for (qint64 n : card.line(k).numbers)
                    numbers << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            row << numbers.join(u' ');
        }
        row << QString::number(card.amount());
        const bool checked = i < results.size();
        const CardResult result = checked ? CardResult::fromRecord(results[i]) : CardResult{};
        for (int slot = 1; slot <= ResultSlotCount; ++slot)
            row << (slot <= card.draws() ? resultText(checked ? result.code(slot) : 0) : QString());
        text += row.join(u',') + QStringLiteral("\r\n");
    }
    out.bytes = text.toUtf8();
    out.cards = int(cards.size());
    return out;
}

} // namespace kazuna
