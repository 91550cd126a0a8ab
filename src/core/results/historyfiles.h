#pragma once

#include "core/common/recordfile.h"
#include "core/results/resultsfile.h"
#include "core/results/resultsmerge.h"

#include <QList>
#include <QString>

namespace kazuna {

// The draw and prize files of a data folder, as records.
struct StoredHistory {
    QList<Record> draws;
    QList<Record> prizes;
    QString error; // a file that cannot be read completely: nothing may be saved over it
    bool ok() const { return error.isEmpty(); }
};

StoredHistory readStoredHistory(const QString& folder);

// Saves what a merge changed: the previous files are copied to backup/ first, then the prize file
// and the draw file are replaced, each atomically. The prize file goes first: a draw file
// that still ends earlier only leaves prize lines waiting for their draws, which the next merge
// finds identical.
bool saveMergedHistory(const QString& folder, const ResultsMerge& merge, QString* error);

// On the first start in a folder without draw, prize or draw import file: copies the history
// shipped in `shareFolder`/history into it. Returns the number of draws put in place (0 when
// the folder already had files or nothing was shipped).
int installShippedHistory(const QString& folder, const QString& shareFolder);

struct ResultsImport {
    enum Kind { Changed, UpToDate, Refused, Differs, Failed } kind = Failed;
    QString message; // one line for the user
    ResultsMerge merge;
};

// Merges a results file into the folder's history and saves it, keeping differing draws
// unless `replaceDiffering`. Differing draws kept give Differs (after saving what was new).
ResultsImport importResults(const QString& folder, const ResultsFile& file, bool replaceDiffering);

// The history in the public results layout, with the calendar's dates and the prize amounts
// where the prize file has them: UTF-8 with a byte order mark, CR LF.
QByteArray exportHistory(const StoredHistory& history);

// How often and when each number 1..43 was drawn, over the last `recent` draws (all when 0), as
// CSV.
QByteArray exportStatistics(const StoredHistory& history, int recent);

// Writes `bytes` to `path` atomically.
bool writeExport(const QString& path, const QByteArray& bytes, QString* error);

} // namespace kazuna
