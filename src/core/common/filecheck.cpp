/*
 * Shared helpers for the data check: problems are kept as text lines, files are read through
 * readDataText, whole-number fields are range-checked, and line numbers are counted as the check
 * moves forward.
 */
#include "core/common/filecheck.h"

#include "core/common/textrules.h"

#include <algorithm>

namespace kazuna {

void FileCheck::add(const QString& file, int line, const QString& what) {
    problems << (line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)
                          : QStringLiteral("%1: %2").arg(file, what));
}

std::optional<QString> FileCheck::text(const QDir& dir, const QString& name) {
    const TextRead read = readDataText(dir.filePath(name));
    if (read.status == ReadStatus::Missing)
        return std::nullopt;
    // Any failure other than a missing file is reported at the line where reading stopped.
    if (read.status != ReadStatus::Ok) {
        add(name, read.line, describeReadFailure(read.status, read.line));
        return std::nullopt;
    }
    return read.text;
}

bool FileCheck::inRange(QStringView field, double low, double high) {
    if (!isNumberField(field))
        return false;
    const double v = leadingNumber(field);
    // The cast test turns away fractions: 2.5 becomes 2 and fails, while 3.0 passes.
    return v >= low && v <= high && v == double(qint64(v));
}

int FileCheck::LineCounter::operator()(const QChar* position) {
    // Clamping at `at` means an earlier position counts nothing new; only the line ends since the
    // last call are added.
    const qsizetype to = std::clamp<qsizetype>(position - text.data(), at, text.size());
    line += int(text.sliced(at, to - at).count(QLatin1Char('\n')));
    at = to;
    return line;
}

} // namespace kazuna
