#pragma once

#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"
#include "core/draws/resultsfile.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <map>

namespace kazuna {

// A draw (or its prize amounts) that a results file gives differently from the history.
struct ResultDifference {
    int draw = 0;
    bool prizes = false; // the prize amounts differ, not the numbers
    QString stored;
    QString incoming;
    // "第2100回：登録済み 1,2,3,4,5,6 + 7／ファイル 1,2,3,4,5,8 + 7"
    QString text() const;
};

// A draw taken into the history whose date in the file is not the calendar's date for it.
struct DateDisagreement {
    int draw = 0;
    QDate date;
    QDate expected;
    // "第2140回の日付 2026/09/25 は抽選日の予定（2026/09/24）と違います。"
    QString text() const;
};

// What merging a results file into the history does: draws the history lacks are appended,
// identical ones skipped, differing ones replaced only when asked to. Prize amounts continue the
// prize file; a stored prize line still waiting for its amounts (all 0) is filled in.
struct ResultsMerge {
    // Nothing was merged: a gap, a history that cannot be read completely, files changed
    // elsewhere meanwhile.
    QString refusal;
    // The files could not be written; both are as they were.
    QString saveError;
    int storedDraws = 0; // draws held before the merge
    int firstAdded = 0;
    int addedCount = 0;
    QList<int> prizesFilled;  // draws whose prize amounts were added or filled in, ascending
    QList<int> replacedDraws; // stored draws given the file's numbers (only when asked to)
    int identical = 0;
    int prizesNotTaken = 0; // prize lines that would leave a gap in the prize file
    QList<ResultDifference> differences;
    bool differencesReplaced = false;
    // Draws added or replaced whose date the calendar disagrees with. They are merged all the same:
    // the published results are the facts, the calendar may not know a shifted draw day.
    QList<DateDisagreement> offCalendar;
    static constexpr int DatesListed = 3; // the summary names this many, then counts the rest

    // The lines to write, without their line end, by record number (record i is draw i); those
    // past the last stored record are appended in order. Every other line stays as it is.
    std::map<int, QByteArray> drawLines;
    std::map<int, QByteArray> prizeLines;

    bool changed() const { return !drawLines.empty() || !prizeLines.empty(); }
    bool ok() const { return refusal.isEmpty() && saveError.isEmpty(); }
    // One line for the user: what was added, replaced or kept, or why nothing was.
    QString summary() const;
};

// Plans merging `incoming` (ascending, each draw once) into draws 1..drawCount of `draws` and
// the prize records of `prizes`. With `replaceDiffering`, draws and prize amounts that differ
// from the stored ones take the file's values; otherwise the stored ones stay.
ResultsMerge planMerge(const DrawTable& draws, int drawCount, const PrizeTable& prizes,
                       const QList<ResultDraw>& incoming, bool replaceDiffering);

// A stored draw as a result (no date, no prizes), for comparisons and exports.
ResultDraw storedDraw(const DrawRecord& record);

} // namespace kazuna
