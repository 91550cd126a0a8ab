#pragma once

#include "core/platform/fetch.h"
#include "core/results/historyfiles.h"

#include <QUrl>

namespace kazuna {

// A finished download merged into the history as a results file; a failed download or a body
// that is not a whole results file changes nothing.
ResultsImport importDownload(DrawHistory& history, const QUrl& url, const FetchResult& fetched,
                             bool replaceDiffering);

// Downloads and merges in one go, waiting for the download (command-line jobs). Differing
// draws are kept.
ResultsImport updateResults(DrawHistory& history, const QUrl& url, const FetchLimits& limits = {});

} // namespace kazuna
