/*
 * Turns a finished download into a results import. A failed fetch and an unparsable body each end
 * with their own outcome, naming the URL in the message, and only a parsed file reaches
 * importResults. updateResults fetches synchronously and always keeps stored draws that differ.
 */
#include "core/results/resultsupdate.h"

namespace kazuna {

ResultsImport importDownload(DrawHistory& history, const QUrl& url, const FetchResult& fetched,
                             bool replaceDiffering) {
    if (!fetched.ok) {
        ResultsImport out;
        out.kind = ResultsImport::Failed;
        out.message = QStringLiteral("当選番号をダウンロードできませんでした（%1）：%2")
                          .arg(url.toDisplayString(), fetched.error);
        return out;
    }
    const ResultsFile file = parseResults(fetched.body);
    if (!file.ok()) {
        ResultsImport out;
        out.kind = ResultsImport::Refused;
        out.message = QStringLiteral("ダウンロードしたファイル（%1）は使えません：%2")
                          .arg(url.toDisplayString(), file.error);
        return out;
    }
    return importResults(history, file, replaceDiffering);
}

ResultsImport updateResults(DrawHistory& history, const QUrl& url, const FetchLimits& limits) {
    Fetcher fetcher(limits);
    // False: draws that differ from the history are reported, not replaced.
    return importDownload(history, url, fetcher.fetchAndWait(url), false);
}

} // namespace kazuna
