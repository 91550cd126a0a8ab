/*
 * Plans how a parsed results file merges into the stored draw history and prize table; nothing is
 * written here. planMerge compares each incoming draw with what is stored and returns the lines to
 * write, keyed by draw number, together with counts, differences and date notes. Its first pass
 * handles the winning numbers: identical draws are counted, differing ones are listed and are
 * queued only when replaceDiffering is set, and new draws must follow the last stored one without
 * a gap, else the whole plan is refused. Its second pass adds prize amounts only as the next line
 * of the prize table or over an all-zero line. summary turns the finished plan into the Japanese
 * message for the user.
 */
#include "core/draws/resultsmerge.h"

#include "core/common/loto6.h"
#include "core/draws/drawcalendar.h"
#include "core/draws/prizetable.h"

namespace kazuna {

namespace {

QByteArray drawLine(const ResultDraw& d) {
    // Draw 5 with 2,8,10,13,27,30 + 39 becomes "5,0,2,8,10,13,27,30,39". The six numbers keep
    // their order in the ResultDraw.
    QByteArray line = QByteArray::number(d.draw) + ",0";
    for (int m : d.mains)
        line += ',' + QByteArray::number(m);
    return line + ',' + QByteArray::number(d.bonus);
}

// Draw number, 0, winners and prize of ranks 1..5, carry-over, 0: the prize file's 14 fields.
std::array<qint64, PrizeTable::FieldCount> prizeFields(const ResultDraw& d) {
    // Indices are field numbers minus one. Rank 1 fills f[2] and f[3] (fields 3 and 4), rank 5
    // fills f[10] and f[11] (fields 11 and 12), and f[1] and f[13] stay 0.
    std::array<qint64, PrizeTable::FieldCount> f{};
    f[0] = d.draw;
    for (int rank = 1; rank <= 5; ++rank) {
        f[2 * rank] = d.winners(rank);
        f[2 * rank + 1] = d.prizePerWinner(rank);
    }
    f[PrizeTable::CarryOver - 1] = d.carryOver();
    return f;
}

QByteArray prizeLine(const ResultDraw& d) {
    QByteArray line;
    for (qint64 v : prizeFields(d))
        line += (line.isEmpty() ? "" : ",") + QByteArray::number(v);
    return line;
}

QString prizeText(const std::array<qint64, PrizeTable::FieldCount>& f) {
    QStringList parts;
    // Only fields 3..13 appear, the 11 shown amounts, so fields 1 and 14 never show in a
    // difference.
    for (int i = PrizeTable::FirstShown; i <= PrizeTable::CarryOver; ++i)
        parts << groupedNumber(f[i - 1]);
    return parts.join(u' ');
}

std::array<qint64, PrizeTable::FieldCount> storedPrizes(const PrizeTable& prizes, int draw) {
    std::array<qint64, PrizeTable::FieldCount> f{};
    for (int i = 1; i <= PrizeTable::FieldCount; ++i)
        f[i - 1] = prizes.amountAt(draw, i);
    return f;
}

void noteDate(const ResultDraw& d, QList<DateDisagreement>* notes) {
    // A file without dates gives no date notes.
    if (!d.date.isValid())
        return;
    const QDate expected = DrawCalendar::dateOf(d.draw);
    if (d.date != expected)
        notes->append({d.draw, d.date, expected});
}

QString drawRange(int first, int count) {
    // For example, (101, 2) gives 第101回～第102回.
    return count == 1 ? QStringLiteral("第%1回").arg(first)
                      : QStringLiteral("第%1回～第%2回").arg(first).arg(first + count - 1);
}

} // namespace

QString ResultDifference::text() const {
    // For a numbers difference the middle argument is empty, giving 第N回：登録済み …／ファイル ….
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

ResultDraw storedDraw(const DrawRecord& record) {
    ResultDraw d;
    // Only the numbers are filled: the date stays invalid and hasPrizes stays false, so the result
    // is fit only for sameNumbers and numbersText.
    d.draw = record.number(1);
    for (int i = 0; i < MainNumberCount; ++i)
        d.mains[i] = record.main(i + 1);
    d.bonus = record.bonus();
    return d;
}

ResultsMerge planMerge(const DrawTable& draws, int drawCount, const PrizeTable& prizes,
                       const QList<ResultDraw>& incoming, bool replaceDiffering) {
    ResultsMerge m;
    m.storedDraws = drawCount;
    m.differencesReplaced = replaceDiffering;
    // New draws are accepted only as drawCount + 1, + 2 and so on in turn, so incoming must be in
    // ascending draw order, as parseResults sorts it.
    for (const ResultDraw& d : incoming) {
        if (d.draw <= drawCount) {
            const ResultDraw old = storedDraw(draws[d.draw]);
            if (old.sameNumbers(d)) {
                ++m.identical;
            } else {
                m.differences.append({d.draw, false, old.numbersText(), d.numbersText()});
                if (replaceDiffering) {
                    m.drawLines[d.draw] = drawLine(d);
                    m.replacedDraws.append(d.draw);
                    // Dates are checked only for draws whose numbers will be written.
                    noteDate(d, &m.offCalendar);
                }
            }
            continue;
        }
        // With 100 draws stored and one already added, the next new draw must be 102.
        const int expected = drawCount + m.addedCount + 1;
        if (d.draw != expected) {
            // With 100 stored and none added, draw 103 expects 101, so the missing range reported
            // is 第101回～第102回.
            m.refusal = QStringLiteral("%1がありません（第%2回まで登録済みです）。")
                            .arg(drawRange(expected, d.draw - expected))
                            .arg(drawCount + m.addedCount);
            // The refusal drops the lines to write. Other counts gathered so far remain, but
            // summary shows only the refusal.
            m.drawLines.clear();
            m.replacedDraws.clear();
            return m;
        }
        if (m.addedCount == 0)
            m.firstAdded = d.draw;
        ++m.addedCount;
        m.drawLines[d.draw] = drawLine(d);
        noteDate(d, &m.offCalendar);
    }
    // Prize line i belongs to draw i, so prize amounts are taken only where they continue the
    // prize file, and only for draws the history holds.
    const int stored = prizes.count();
    // Counts the prize lines appended in this pass, so each further one must be stored + appended
    // + 1.
    int appended = 0;
    for (const ResultDraw& d : incoming) {
        if (!d.hasPrizes)
            continue;
        const auto incomingFields = prizeFields(d);
        if (d.draw <= stored) {
            const auto old = storedPrizes(prizes, d.draw);
            bool same = true;
            bool waiting = true; // no amount is out yet
            for (int f = PrizeTable::FirstShown; f <= PrizeTable::CarryOver; ++f) {
                same = same && old[f - 1] == incomingFields[f - 1];
                waiting = waiting && old[f - 1] == 0;
            }
            if (same)
                continue;
            // A stored line of all zeros means the amounts were not out yet. It is filled in
            // without being reported as a difference, whatever replaceDiffering says.
            if (waiting) {
                m.prizeLines[d.draw] = prizeLine(d);
                m.prizesFilled.append(d.draw);
                continue;
            }
            // Fields 1 and 14 are not compared, but a replacement writes the whole line.
            m.differences.append({d.draw, true, prizeText(old), prizeText(incomingFields)});
            if (replaceDiffering)
                m.prizeLines[d.draw] = prizeLine(d);
        } else if (d.draw == stored + appended + 1 && d.draw <= drawCount + m.addedCount) {
            m.prizeLines[d.draw] = prizeLine(d);
            m.prizesFilled.append(d.draw);
            ++appended;
        } else {
            // Prizes that would leave a gap in the prize file, or that belong to draws without
            // numbers, are only counted.
            ++m.prizesNotTaken;
        }
    }
    return m;
}

QString ResultsMerge::summary() const {
    // A refusal or a save error replaces the whole message.
    if (!refusal.isEmpty())
        return refusal;
    if (!saveError.isEmpty())
        return saveError;
    QString text;
    if (addedCount > 0) {
        text = QStringLiteral("%1（%2回分）を追加しました。")
                   .arg(drawRange(firstAdded, addedCount))
                   .arg(addedCount);
        // The count of filled prize lines is added to the sentence about new draws.
        if (!prizesFilled.isEmpty())
            text += QStringLiteral("当選金額：%1回分").arg(prizesFilled.size());
    } else if (!prizesFilled.isEmpty()) {
        text = QStringLiteral("当選金額：%1回分を追加しました。").arg(prizesFilled.size());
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
        // Only the first DatesListed disagreements are spelled out, and the rest are given as a
        // count.
        for (const DateDisagreement& d : offCalendar.mid(0, DatesListed))
            notes << d.text();
        if (offCalendar.size() > DatesListed)
            notes << QStringLiteral("ほか%1回の日付も抽選日の予定と違います。")
                         .arg(offCalendar.size() - DatesListed);
        if (!text.isEmpty())
            text += u' ';
        text += notes.join(u' ');
    }
    // Nothing was added, filled or different, for example when every incoming draw matched.
    if (text.isEmpty())
        text = QStringLiteral("新しい当選番号はありません（第%1回まで登録済みです）。")
                   .arg(storedDraws);
    return text;
}

} // namespace kazuna
