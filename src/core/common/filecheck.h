#pragma once

#include "core/common/recordfile.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace kazuna {

// What the data check found, one line per problem: "FILE:LINE: what", or "FILE: what" for the
// file as a whole. Each family of data files is checked by the library that owns it; this holds
// the ways of reading and reporting they share.
struct FileCheck {
    QStringList problems;
    bool lastScanComplete = true; // the last `lines` reached the end of its file

    void add(const QString& file, int line, const QString& what);

    // The text of a file, or nothing (with the problem noted) when it cannot be read. A missing
    // file is no problem.
    std::optional<QString> text(const QDir& dir, const QString& name);

    // A whole number from `low` to `high`, in a field as our files hold it.
    static bool inRange(QStringView field, double low, double high);

    // Line numbers for positions met in order: each line end is counted once, not once per
    // record (counting from the start every time made a check of a full cards file quadratic).
    struct LineCounter {
        QStringView text;
        qsizetype at = 0;
        int line = 1;
        int operator()(const QChar* position);
    };

    // Records that may run over lines (the draw and prize files); `check(fields, index, line)`
    // sees each, numbered from 1.
    template <class F>
    void records(const QString& name, QStringView text, int fields, const F& check) {
        qsizetype index = 0;
        LineCounter lineAt{text};
        const ReadStatus status = scanRecords(text, fields, [&](std::span<const QStringView> f) {
            ++index;
            check(f, index, lineAt(f.front().data()));
        });
        if (status != ReadStatus::Ok)
            add(name, lineOf(text, text.size()), describeReadFailure(status));
    }

    // One record per line (the purchase files): the count of records read.
    template <class F>
    qsizetype lines(const QString& name, QStringView text, int fields, const F& check) {
        qsizetype index = 0;
        LineCounter lineAt{text};
        const LineScan scan = scanLines(text, fields, [&](std::span<const QStringView> f) {
            ++index;
            check(f, index, lineAt(f.front().data()));
        });
        lastScanComplete = scan.status == ReadStatus::Ok;
        if (!lastScanComplete)
            add(name, scan.line, QStringLiteral("この行が壊れています。"));
        return index;
    }
};

} // namespace kazuna
