#include "app/jobs.h"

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

bool isCommandLineJob(const CommandLine& cl) {
    return cl.update || !cl.importResults.isEmpty() || !cl.exportHistory.isEmpty() ||
           !cl.exportStatistics.isEmpty() || !cl.exportCards.isEmpty();
}

int runCommandLineJob(const CommandLine& cl, const QString& folder, SettingsStore& settings) {
    if (cl.update) {
        QString url = cl.resultsUrl;
        if (url.isEmpty())
            url = settings.read(SettingsStore::Settings, WebSettings::ResultsCsvKey);
        if (url.isEmpty())
            url = WebSettings::DefaultResultsCsv;
        return report(updateResults(folder, QUrl(url)));
    }
    if (!cl.importResults.isEmpty())
        return report(importResults(folder, readResultsFile(cl.importResults), false));
    if (!cl.exportHistory.isEmpty())
        return exportTo(folder, cl.exportHistory, false, 0);
    if (!cl.exportCards.isEmpty())
        return exportCardsTo(folder, cl.exportCards);
    return exportTo(folder, cl.exportStatistics, true, cl.recent);
}

} // namespace kazuna
