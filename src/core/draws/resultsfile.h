#pragma once

#include "core/common/loto6.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <array>

namespace kazuna {

// One draw as a results file gives it: numbers, and the date and prize amounts when the file
// carries them.
struct ResultDraw {
    static constexpr int PrizeCount = 11; // winners of ranks 1..5, prizes of ranks 1..5, carry-over
    int draw = 0;
    QDate date; // invalid when the file has no dates
    std::array<int, MainNumberCount> mains{};
    int bonus = 0;
    bool hasPrizes = false;
    std::array<qint64, PrizeCount> prizes{};
    int line = 0; // where the draw starts in the file, for messages

    qint64 winners(int rank) const { return prizes[rank - 1]; }
    qint64 prizePerWinner(int rank) const { return prizes[5 + rank - 1]; }
    qint64 carryOver() const { return prizes[10]; }
    bool sameNumbers(const ResultDraw& other) const;
    // "2,8,10,13,27,30 + 39"
    QString numbersText() const;
};

struct ResultsFile {
    QList<ResultDraw> draws; // ascending by draw number, each number once
    QString error; // why the file cannot be used (Japanese, naming the line); empty when fine
    bool ok() const { return error.isEmpty(); }
};

// The header of the public results layout, column by column.
QString resultsHeader();

// Reads a results file: the public layout (a header row starting with 開催回 that names the
// columns: 開催回, 第1数字…第6数字 and BONUS数字 are needed, 日付 and the winners, prizes and
// キャリーオーバー are taken when there, in any order, among any other columns) or our own draw
// layout (draw, 0, six numbers, bonus). UTF-8 or Shift_JIS, with or without a byte order mark,
// lines ended by CR LF, LF or CR. Every row must have the header's fields and the file must end
// with a line break (else its last row may be cut). Every draw is checked: six different numbers
// and a bonus in 1..43, not among them. The first problem makes the whole file unusable.
ResultsFile parseResults(const QByteArray& bytes);

// The largest results file read; far more than every draw there will ever be with their prizes.
constexpr qint64 MaxResultsFileSize = 16 * 1024 * 1024;

// Reads and parses a file, refusing anything that is not a regular file of a sane size.
ResultsFile readResultsFile(const QString& path);

} // namespace kazuna
