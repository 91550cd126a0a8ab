/*
 * Runs the windowless command-line jobs on a data folder: an update or import of results, or an
 * export of the history, the statistics or the purchase cards. runCommandLineJob loads the
 * DrawHistory, picks one job, prints its outcome as kazuna-prefixed lines and returns the exit
 * status. After an update or import, any draws the merge reported are checked against the cards
 * through reportArrivals, whose lines and notice are printed and sent after the merge's own line.
 */
#include "app/jobs.h"

#include "core/check/arrivals.h"
#include "core/draws/drawhistory.h"
#include "core/draws/resultsfile.h"
#include "core/platform/notifier.h"
#include "core/purchases/purchasebook.h"
#include "core/results/cardexport.h"
#include "core/results/exportfile.h"
#include "core/results/historyfiles.h"
#include "core/results/resultsupdate.h"
#include "core/settings/settingsstore.h"
#include "core/settings/webdefaults.h"

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace kazuna {

namespace {

// Changed or up to date prints to standard output and returns 0; anything else goes to standard
// error and returns 1.
int report(const ResultsImport& r) {
    const bool good = r.kind == ResultsImport::Changed || r.kind == ResultsImport::UpToDate;
    std::fprintf(good ? stdout : stderr, "kazuna: %s\n", qPrintable(r.message));
    // Each difference gets its own standard-error line only for a Differs outcome.
    if (r.kind == ResultsImport::Differs)
        for (const ResultDifference& d : r.merge.differences)
            std::fprintf(stderr, "kazuna: %s\n", qPrintable(d.text()));
    // The summary names only the first few; a script's log gets every one.
    if (r.merge.offCalendar.size() > ResultsMerge::DatesListed)
        for (const DateDisagreement& d : r.merge.offCalendar)
            std::fprintf(good ? stdout : stderr, "kazuna: %s\n", qPrintable(d.text()));
    return good ? 0 : 1;
}

int fail(const QString& message) {
    std::fprintf(stderr, "kazuna: %s\n", qPrintable(message));
    return 1;
}

// The line saying what was written goes to standard error when the export itself went to
// standard output, so that a pipe gets the CSV alone.
int written(const QString& path, const QString& message) {
    std::fprintf(path == QLatin1String("-") ? stderr : stdout, "kazuna: %s\n", qPrintable(message));
    return 0;
}

// Exit status 2 for a target refused (the data files, a folder), 1 for a failed write.
int writeOut(const QString& folder, const QString& path, const QByteArray& bytes) {
    const ExportWrite w = writeExport(path, bytes, folder);
    if (w.ok())
        return 0;
    fail(w.error);
    return w.status == ExportWrite::Refused ? 2 : 1;
}

int exportTo(DrawHistory& history, const QString& path, bool statistics, int recent) {
    // A damaged draw file stops both exports; the prize file only matters for the history export.
    if (history.drawFileDamaged())
        return fail(history.drawProblem());
    if (!statistics && history.prizeFileDamaged())
        return fail(history.prizeProblem());
    const QByteArray bytes =
        statistics ? exportStatistics(history, recent) : exportHistory(history);
    // A nonzero status from writeOut ends the job before the success line.
    if (const int status = writeOut(history.folder(), path, bytes))
        return status;
    // The statistics cover at most `recent` draws, all when recent is 0: recent 50 with 30 draws
    // stored reports 30.
    const int count = recent > 0 ? std::min(recent, history.drawCount()) : history.drawCount();
    return written(
        path,
        statistics
            ? QStringLiteral("%1回分の出現回数を「%2」に書き出しました。").arg(count).arg(path)
            : QStringLiteral("%1回分の当選番号を「%2」に書き出しました。")
                  .arg(history.drawCount())
                  .arg(path));
}

int exportCardsTo(const DrawHistory& history, const QString& path) {
    PurchaseBook book;
    book.setFolder(history.folder());
    // A purchase book read from the same folder supplies the cards; its error ends the job with 1.
    const CardExport cards = exportCards(book, history);
    if (!cards.error.isEmpty())
        return fail(cards.error);
    if (const int status = writeOut(history.folder(), path, cards.bytes))
        return status;
    return written(path, QStringLiteral("%1枚の購入履歴カードを「%2」に書き出しました。")
                             .arg(cards.cards)
                             .arg(path));
}

} // namespace

ArrivalReport reportArrivals(const DrawHistory& history, int first, int last) {
    ArrivalReport out;
    PurchaseBook book;
    book.setFolder(history.folder());
    // Nobody sees a window here: the wins stay unseen until the program shows them.
    const ArrivalOutcome outcome = checkArrivals(book, history, first, last, false);
    out.lines = arrivalLines(outcome.check);
    const WinNotice notice = winNotice(outcome.check);
    out.noticeTitle = notice.title;
    out.noticeBody = notice.body;
    // A check error is printed after the win lines and fails the job.
    if (!outcome.error.isEmpty()) {
        out.lines << outcome.error;
        out.failed = true;
    }
    return out;
}

QString resultsAddress(const CommandLine& cl, SettingsStore& settings) {
    // An empty --results-url falls back to the stored setting.
    return cl.resultsUrl.isEmpty() ? settings.value(WebSettings::ResultsCsv) : cl.resultsUrl;
}

bool isCommandLineJob(const CommandLine& cl) {
    return cl.update || !cl.importResults.isEmpty() || !cl.exportHistory.isEmpty() ||
           !cl.exportStatistics.isEmpty() || !cl.exportCards.isEmpty();
}

int runCommandLineJob(const CommandLine& cl, const QString& folder, SettingsStore& settings,
                      Notifier& notifier) {
    // Loaded once from disk before any job reads it.
    DrawHistory history(folder);
    history.reload();
    if (cl.update || !cl.importResults.isEmpty()) {
        // Whatever the merge adds is checked against the cards once the merge's own line is out.
        std::optional<std::pair<int, int>> arrived;
        // Each emission overwrites the range, so the last one reported is checked; the connection
        // ends with the local history.
        QObject::connect(&history, &DrawHistory::drawsArrived, [&arrived](int first, int last) {
            arrived = {first, last};
        });
        const int status =
            report(cl.update ? updateResults(history, QUrl(resultsAddress(cl, settings)))
                             : importResults(history, readResultsFile(cl.importResults), false));
        // No draws arrived: the merge's status stands alone.
        if (!arrived)
            return status;
        const ArrivalReport wins = reportArrivals(history, arrived->first, arrived->second);
        for (const QString& line : wins.lines)
            std::fprintf(wins.failed ? stderr : stdout, "%s\n", qPrintable(line));
        if (!wins.noticeTitle.isEmpty())
            notifier.notify(wins.noticeTitle, wins.noticeBody);
        // A failed check turns any status into 1; otherwise the merge's status is kept.
        return wins.failed ? 1 : status;
    }
    // One job per run, in this order; reaching the last line assumes isCommandLineJob held, so
    // statistics is the remaining export.
    if (!cl.exportHistory.isEmpty())
        return exportTo(history, cl.exportHistory, false, 0);
    if (!cl.exportCards.isEmpty())
        return exportCardsTo(history, cl.exportCards);
    return exportTo(history, cl.exportStatistics, true, cl.recent);
}

} // namespace kazuna
