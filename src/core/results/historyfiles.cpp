/*
 * Moves draw results between the history and CSV text. importResults merges a parsed results file
 * into the history and reduces the merge report to one outcome. exportHistory turns the history
 * back into CSV bytes in the public results layout, and exportStatistics turns it into per-number
 * statistics.
 */
#include "core/results/historyfiles.h"

#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "core/stats/drawstatistics.h"

namespace kazuna {

ResultsImport importResults(DrawHistory& history, const ResultsFile& file, bool replaceDiffering) {
    ResultsImport out;
    if (!file.ok()) {
        out.kind = ResultsImport::Refused;
        out.message = file.error;
        return out;
    }
    // The outcome is chosen in priority order: a save error before a refusal, a refusal before
    // kept differences, and only then whether anything changed. With replaceDiffering set,
    // differences never give Differs.
    out.merge = history.merge(file.draws, replaceDiffering);
    out.message = out.merge.summary();
    if (!out.merge.saveError.isEmpty())
        out.kind = ResultsImport::Failed;
    else if (!out.merge.refusal.isEmpty())
        out.kind = ResultsImport::Refused;
    else if (!out.merge.differences.isEmpty() && !replaceDiffering)
        out.kind = ResultsImport::Differs;
    else
        out.kind = out.merge.changed() ? ResultsImport::Changed : ResultsImport::UpToDate;
    return out;
}

QByteArray exportHistory(const DrawHistory& history) {
    QString text = QStringLiteral("\uFEFF") + resultsHeader() + QStringLiteral("\r\n");
    // Reserves about 110 characters per draw so the appends rarely reallocate.
    text.reserve(history.drawCount() * 110);
    const PrizeTable& prizes = history.prizes();
    for (int n = 1; n <= history.drawCount(); ++n) {
        const ResultDraw d = storedDraw(history.draw(n));
        text += QString::number(d.draw) + u',' +
                DrawCalendar::dateOf(d.draw).toString(QStringLiteral("yyyy/MM/dd"));
        for (int m : d.mains)
            text += u',' + QString::number(m);
        text += u',' + QString::number(d.bonus);
        // Winners of ranks 1..5, then their prizes, then the carry-over; empty without a prize
        // line.
        const int order[] = {3, 5, 7, 9, 11, 4, 6, 8, 10, 12, 13};
        // A draw without a prize record still gets all eleven prize columns, left empty, so every
        // row has the same number of columns as the header.
        const bool known = prizes.has(n);
        for (int f : order)
            text += u',' + (known ? QString::number(prizes.amountAt(n, f)) : QString());
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QByteArray exportStatistics(const DrawHistory& history, int recent) {
    const int last = history.drawCount();
    // The two passes differ only in their last argument, and the `any` statistics fill the
    // with_bonus columns. Each row holds the number and six values: the loop appends six fields
    // with trailing commas, and the seventh ends the row.
    const int first = statisticsFirstDraw(last, recent > 0, recent);
    const DrawStatistics mains = computeDrawStatistics(history.table(), first, last, false);
    const DrawStatistics any = computeDrawStatistics(history.table(), first, last, true);
    QByteArray out("number,main_count,with_bonus_count,last_main,second_last_main,last_with_bonus,"
                   "second_last_with_bonus\r\n");
    for (int n = 1; n <= HighestNumber; ++n) {
        for (int v : {n, mains.appearances[n], any.appearances[n], mains.lastSeen[n],
                      mains.seenBefore[n], any.lastSeen[n]})
            out += QByteArray::number(v) + ',';
        out += QByteArray::number(any.seenBefore[n]) + "\r\n";
    }
    return out;
}

} // namespace kazuna
