#include "app/jobs.h"

#include "core/check/arrivals.h"
#include "core/draws/drawhistory.h"
#include "core/platform/notifier.h"
#include "core/purchases/purchasebook.h"
#include "core/results/cardexport.h"
#include "core/results/historyfiles.h"
#include "core/results/resultsfile.h"
#include "core/results/resultsupdate.h"
#include "core/settings/settingsstore.h"
#include "core/settings/webdefaults.h"

#include <QDir>

#include <cstdio>

namespace kazuna {

namespace {

// After the import's own line: what the new draws won.
int reportWins(const ResultsImport& r, const QString& folder, Notifier& notifier, int status) {
    const bool added = (r.kind == ResultsImport::Changed || r.kind == ResultsImport::Differs) &&
                       r.merge.addedCount > 0;
    if (!added)
        return status;
    const ArrivalReport wins =
        reportArrivals(folder, r.merge.firstAdded, r.merge.firstAdded + r.merge.addedCount - 1);
    for (const QString& line : wins.lines)
        std::fprintf(wins.failed ? stderr : stdout, "%s\n", qPrintable(line));
    if (!wins.noticeTitle.isEmpty())
        notifier.notify(wins.noticeTitle, wins.noticeBody);
    return wins.failed ? 1 : status;
}

int report(const ResultsImport& r) {
    const bool good = r.kind == ResultsImport::Changed || r.kind == ResultsImport::UpToDate;
    std::fprintf(good ? stdout : stderr, "kazuna: %s\n", qPrintable(r.message));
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

int exportTo(const QString& folder, const QString& path, bool statistics, int recent) {
    const StoredHistory history = readStoredHistory(folder);
    if (!history.ok())
        return fail(history.error);
    const QByteArray bytes =
        statistics ? exportStatistics(history, recent) : exportHistory(history);
    QString error;
    if (!writeExport(path, bytes, &error))
        return fail(error);
    const qsizetype count =
        recent > 0 ? std::min<qsizetype>(recent, history.draws.size()) : history.draws.size();
    std::printf(
        "kazuna: %s\n",
        qPrintable(
            statistics
                ? QStringLiteral("%1回分の出現回数を「%2」に書き出しました。").arg(count).arg(path)
                : QStringLiteral("%1回分の当選番号を「%2」に書き出しました。")
                      .arg(history.draws.size())
                      .arg(path)));
    return 0;
}

int exportCardsTo(const QString& folder, const QString& path) {
    const CardExport cards = exportCards(folder);
    if (!cards.error.isEmpty())
        return fail(cards.error);
    QString error;
    if (!writeExport(path, cards.bytes, &error))
        return fail(error);
    std::printf("kazuna: %s\n",
                qPrintable(QStringLiteral("%1枚の購入履歴カードを「%2」に書き出しました。")
                               .arg(cards.cards)
                               .arg(path)));
    return 0;
}

} // namespace

ArrivalReport reportArrivals(const QString& folder, int first, int last) {
    ArrivalReport out;
    DrawHistory history(folder);
    history.reload();
    PurchaseBook book;
    book.setFolder(folder);
    // Nobody sees a window here: the wins stay unseen until the program shows them.
    const ArrivalOutcome outcome = checkArrivals(book, history, first, last, false);
    out.lines = arrivalLines(outcome.check);
    const WinNotice notice = winNotice(outcome.check);
    out.noticeTitle = notice.title;
    out.noticeBody = notice.body;
    if (!outcome.error.isEmpty()) {
        out.lines << outcome.error;
        out.failed = true;
    }
    return out;
}

QString resultsAddress(const CommandLine& cl, SettingsStore& settings) {
    QString url = cl.resultsUrl;
    if (url.isEmpty())
        url = settings.read(SettingsStore::Settings, WebSettings::ResultsCsvKey);
    if (url.isEmpty())
        url = WebSettings::DefaultResultsCsv;
    return url;
}

bool isCommandLineJob(const CommandLine& cl) {
    return cl.update || !cl.importResults.isEmpty() || !cl.exportHistory.isEmpty() ||
           !cl.exportStatistics.isEmpty() || !cl.exportCards.isEmpty();
}

int runCommandLineJob(const CommandLine& cl, const QString& folder, SettingsStore& settings,
                      Notifier& notifier) {
    if (cl.update) {
        const ResultsImport done = updateResults(folder, QUrl(resultsAddress(cl, settings)));
        return reportWins(done, folder, notifier, report(done));
    }
    if (!cl.importResults.isEmpty()) {
        const ResultsImport done = importResults(folder, readResultsFile(cl.importResults), false);
        return reportWins(done, folder, notifier, report(done));
    }
    if (!cl.exportHistory.isEmpty())
        return exportTo(folder, cl.exportHistory, false, 0);
    if (!cl.exportCards.isEmpty())
        return exportCardsTo(folder, cl.exportCards);
    return exportTo(folder, cl.exportStatistics, true, cl.recent);
}

} // namespace kazuna
