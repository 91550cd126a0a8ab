/*
 * Merges parsed draws into stored draw records and prize records, where record i holds draw i.
 * mergeResults walks the incoming draws twice. The first pass compares draws the records already
 * hold, replacing them only on request, and appends new ones only in unbroken sequence; a gap ends
 * the merge with a refusal. The second pass takes prize amounts, appending them only where they
 * continue the prize records and the draw records, grown by the first pass, cover that draw. The
 * anonymous helpers build, compare and print records, and summary() turns the counts, differences
 * and date notes into one message.
 */
#include "core/results/resultsmerge.h"

#include "core/draws/drawcalendar.h"
#include "core/draws/prizetable.h"

namespace kazuna {

namespace {

// Field order is the draw number, a "0", the mains, then the bonus. With six mains that makes 9
// fields, which drawFromRecord reads back from fields 1 and 3–9. For example, draw 2100 with 1–6
// and bonus 7 gives "2100","0","1",…,"6","7".
Record drawRecord(const ResultDraw& d) {
    Record r;
    r.reserve(9);
    r << QString::number(d.draw) << QStringLiteral("0");
    for (int m : d.mains)
        r << QString::number(m);
    r << QString::number(d.bonus);
    return r;
}

// Fields 3–12 hold the winner count and the amount per winner for ranks 1 to 5, in pairs. Field 13
// is the carry-over and field 14 is a "0".
Record prizeRecord(const ResultDraw& d) {
    Record r;
    r.reserve(PrizeTable::FieldCount);
    r << QString::number(d.draw) << QStringLiteral("0");
    for (int rank = 1; rank <= 5; ++rank)
        r << QString::number(d.winners(rank)) << QString::number(d.prizePerWinner(rank));
    r << QString::number(d.carryOver()) << QStringLiteral("0");
    return r;
}

// Each field from 3 to CarryOver is compared as a number: stored text goes through
// PrizeTable::amount, the new text through toLongLong. A stored record too short to reach a field
// counts as different. Fields 1, 2 and 14 are never compared.
bool samePrizes(const Record& stored, const ResultDraw& d) {
    const Record incoming = prizeRecord(d);
    for (int f = 3; f <= PrizeTable::CarryOver; ++f)
        if (stored.size() < f || PrizeTable::amount(stored[f - 1]) != incoming[f - 1].toLongLong())
            return false;
    return true;
}

// Stops at the end of a short record, so a truncated stored line still prints what it has. Both
// sides of a ResultDifference go through this, so they read alike.
QString prizeText(const Record& r) {
    QStringList parts;
    for (int f = 3; f <= PrizeTable::CarryOver && f <= r.size(); ++f)
        parts << groupedNumber(PrizeTable::amount(r[f - 1]));
    return parts.join(u' ');
}

void noteDate(const ResultDraw& d, QList<DateDisagreement>* notes) {
    // A draw without a date is never noted.
    if (!d.date.isValid())
        return;
    const QDate expected = DrawCalendar::dateOf(d.draw);
    if (d.date != expected)
        notes->append({d.draw, d.date, expected});
}

QString drawRange(int first, int count) {
    // For example, first 2101 and count 3 give 第2101回～第2103回.
    return count == 1 ? QStringLiteral("第%1回").arg(first)
                      : QStringLiteral("第%1回～第%2回").arg(first).arg(first + count - 1);
}

} // namespace

QString ResultDifference::text() const {
    return QStringLiteral("第%1回%2：登録済み %3／ファイル %4")
        .arg(draw)
        .arg(prizes ? QStringLiteral("の当選金額") : QString(), stored, incoming);
}

QString DateDisagreement::text() const {
    return QStringLiteral("第%1回の日付 %2 は抽選日の予定（%3）と違います。")
        .arg(draw)
        .arg(date.toString(QStringLiteral("yyyy/MM/dd")),
             expected.toString(QStringLiteral("yyyy/MM/dd")));
}

ResultDraw drawFromRecord(const Record& draw, const Record* prize) {
    ResultDraw d;
    // Fields count from 1. A missing field reads as 0, as does text toInt cannot read.
    auto number = [&](int f) { return f <= draw.size() ? draw[f - 1].trimmed().toInt() : 0; };
    d.draw = number(1);
    for (int i = 0; i < 6; ++i)
        d.mains[i] = number(3 + i);
    d.bonus = number(9);
    // Prizes are read only from a prize record that reaches the carry-over field. Otherwise they
    // and hasPrizes are left untouched.
    if (prize && prize->size() >= PrizeTable::CarryOver) {
        d.hasPrizes = true;
        for (int rank = 1; rank <= 5; ++rank) {
            // Rank r's winner count sits at index 2+2(r−1) and its amount one place later. For
            // example, rank 3 reads indexes 6 and 7 (fields 7 and 8), matching prizeRecord's
            // pairs.
            d.prizes[rank - 1] = PrizeTable::amount((*prize)[2 + 2 * (rank - 1)]);
            d.prizes[5 + rank - 1] = PrizeTable::amount((*prize)[3 + 2 * (rank - 1)]);
        }
        d.prizes[10] = PrizeTable::amount((*prize)[PrizeTable::CarryOver - 1]);
    }
    return d;
}

ResultsMerge mergeResults(const QList<Record>& draws, const QList<Record>& prizes,
                          const QList<ResultDraw>& incoming, bool replaceDiffering) {
    ResultsMerge m;
    m.draws = draws;
    m.prizes = prizes;
    m.differencesReplaced = replaceDiffering;
    // Incoming draws at or below this count are checked against stored records. Above it they must
    // extend the records one at a time.
    const int stored = int(draws.size());
    for (const ResultDraw& d : incoming) {
        if (d.draw <= stored) {
            // With no prize record, only the numbers are compared.
            const ResultDraw old = drawFromRecord(draws[d.draw - 1], nullptr);
            if (old.sameNumbers(d)) {
                ++m.identical;
            } else {
                // Recorded whether or not it is replaced; summary() uses differencesReplaced to
                // word it.
                m.differences.append({d.draw, false, old.numbersText(), d.numbersText()});
                if (replaceDiffering) {
                    m.draws[d.draw - 1] = drawRecord(d);
                    m.drawsChanged = true;
                    // Only draws actually written get their date checked.
                    noteDate(d, &m.offCalendar);
                }
            }
            continue;
        }
        // For example, with 2100 stored, the first new draw must be 2101. An incoming 2104 there
        // refuses with "第2101回～第2103回がありません（第2100回まで登録済みです）". Incoming draws must therefore come
        // in ascending order.
        const int expected = stored + m.addedCount + 1;
        if (d.draw != expected) {
            m.refusal = QStringLiteral("%1がありません（第%2回まで登録済みです）。")
                            .arg(drawRange(expected, d.draw - expected))
                            .arg(stored + m.addedCount);
            // A refusal skips the prize pass entirely.
            return m;
        }
        // Set before the count rises, so it keeps the first appended draw.
        if (m.addedCount == 0)
            m.firstAdded = d.draw;
        ++m.addedCount;
        m.draws.append(drawRecord(d));
        m.drawsChanged = true;
        noteDate(d, &m.offCalendar);
    }
    // Prize line i belongs to draw i, so prize amounts are taken only where they continue the
    // prize file, and only for draws the history holds.
    const int storedPrizes = int(prizes.size());
    for (const ResultDraw& d : incoming) {
        if (!d.hasPrizes)
            continue;
        if (d.draw <= storedPrizes) {
            const Record& old = prizes[d.draw - 1];
            if (!samePrizes(old, d)) {
                m.differences.append({d.draw, true, prizeText(old), prizeText(prizeRecord(d))});
                if (replaceDiffering) {
                    m.prizes[d.draw - 1] = prizeRecord(d);
                    m.prizesChanged = true;
                }
            }
        } else if (d.draw == storedPrizes + m.prizesAdded + 1 && d.draw <= int(m.draws.size())) {
            m.prizes.append(prizeRecord(d));
            ++m.prizesAdded;
            m.prizesChanged = true;
        } else {
            ++m.prizesNotTaken;
        }
    }
    return m;
}

QString ResultsMerge::summary() const {
    // A refusal replaces every other part of the message.
    if (!refusal.isEmpty())
        return refusal;
    QString text;
    if (addedCount > 0) {
        text = QStringLiteral("%1（%2回分）を追加しました。")
                   .arg(drawRange(firstAdded, addedCount))
                   .arg(addedCount);
        if (prizesAdded > 0)
            text += QStringLiteral("当選金額：%1回分").arg(prizesAdded);
    } else if (prizesAdded > 0) {
        text = QStringLiteral("当選金額：%1回分を追加しました。").arg(prizesAdded);
    }
    if (!differences.isEmpty()) {
        QStringList which;
        for (const ResultDifference& d : differences)
            which << QStringLiteral("第%1回%2")
                         .arg(d.draw)
                         .arg(d.prizes ? QStringLiteral("の当選金額") : QString());
        if (!text.isEmpty())
            text += u' ';
        text += differencesReplaced
                    ? QStringLiteral("%1をファイルの内容に差し替えました。").arg(which.join(u'、'))
                    : QStringLiteral("%1は登録済みと違います（登録済みのままです）。")
                          .arg(which.join(u'、'));
    }
    if (!offCalendar.isEmpty()) {
        QStringList notes;
        // At most DatesListed notes are spelt out. For example, 5 disagreements give three notes
        // and "ほか2回…".
        for (const DateDisagreement& d : offCalendar.mid(0, DatesListed))
            notes << d.text();
        if (offCalendar.size() > DatesListed)
            notes << QStringLiteral("ほか%1回の日付も抽選日の予定と違います。")
                         .arg(offCalendar.size() - DatesListed);
        if (!text.isEmpty())
            text += u' ';
        text += notes.join(u' ');
    }
    // Reached when every incoming draw was identical or nothing was taken. draws.size() is the
    // merged count.
    if (text.isEmpty())
        text = QStringLiteral("新しい当選番号はありません（第%1回まで登録済みです）。")
                   .arg(draws.size());
    return text;
}

} // namespace kazuna
