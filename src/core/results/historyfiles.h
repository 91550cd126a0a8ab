#pragma once

#include "core/draws/resultsfile.h"
#include "core/draws/resultsmerge.h"

#include <QByteArray>
#include <QString>

namespace kazuna {

class DrawHistory;

struct ResultsImport {
    enum Kind { Changed, UpToDate, Refused, Differs, Failed } kind = Failed;
    QString message; // one line for the user
    ResultsMerge merge;
};

// Merges a read results file into the history through its owner, keeping differing draws
// unless `replaceDiffering`. Differing draws kept give Differs (after saving what was new).
ResultsImport importResults(DrawHistory& history, const ResultsFile& file, bool replaceDiffering);

// The history in the public results layout, with the calendar's dates and the prize amounts
// where the prize file has them: UTF-8 with a byte order mark, CR LF.
QByteArray exportHistory(const DrawHistory& history);

// How often and when each number 1..43 was drawn, over the last `recent` draws (all when 0), as
// CSV, counted as the statistics windows count.
QByteArray exportStatistics(const DrawHistory& history, int recent);

} // namespace kazuna
