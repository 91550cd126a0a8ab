#pragma once

#include "core/common/recordfile.h"
#include "core/results/resultsfile.h"

#include <QDate>
#include <QList>
#include <QString>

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

// What merging a results file into the history gives: draws the history lacks are appended,
// identical ones skipped, differing ones replaced only when asked to.
struct ResultsMerge {
    QString refusal; // the file cannot be merged at all (a gap); nothing changes
    QList<Record> draws;
    QList<Record> prizes;
    bool drawsChanged = false;
    bool prizesChanged = false;
    int firstAdded = 0;
    int addedCount = 0;
    int prizesAdded = 0;
    int identical = 0;
    int prizesNotTaken = 0; // prize lines that would leave a gap in the prize file
    QList<ResultDifference> differences;
    bool differencesReplaced = false;
    // Draws added or replaced whose date the calendar disagrees with. They are merged all the same:
    // the published results are the facts, the calendar may not know a shifted draw day.
    QList<DateDisagreement> offCalendar;
    static constexpr int DatesListed = 3; // the summary names this many, then counts the rest

    bool changed() const { return drawsChanged || prizesChanged; }
    // One line for the user: what was added, replaced or kept.
    QString summary() const;
};

// Merges `incoming` into the draw records (9 fields, record i is draw i) and prize records
// (14 fields, likewise). With `replaceDiffering`, draws and prize amounts that differ from the
// stored ones take the file's values; otherwise the stored ones stay.
ResultsMerge mergeResults(const QList<Record>& draws, const QList<Record>& prizes,
                          const QList<ResultDraw>& incoming, bool replaceDiffering);

// The stored draws as results (no dates, no prizes), for comparisons and exports.
ResultDraw drawFromRecord(const Record& draw, const Record* prize);

} // namespace kazuna
