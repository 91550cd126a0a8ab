#include "core/results/historyfiles.h"

#include "core/common/safesave.h"
#include "core/draws/drawcalendar.h"
#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace kazuna {

namespace {

QString readRecordsInto(const QString& path, int fields, QList<Record>* records) {
    const RecordRead read = readRecords(path, fields);
    if (read.status == ReadStatus::Missing)
        return {};
    const QString name = QFileInfo(path).fileName();
    if (read.status != ReadStatus::Ok)
        return QStringLiteral("「%1」：%2").arg(name, describeReadFailure(read));
    for (qsizetype i = 0; i < read.records.size(); ++i)
        if (read.records[i][0].trimmed().toLongLong() != i + 1)
            return QStringLiteral("「%1」の%2件目が第%2回ではありません。").arg(name).arg(i + 1);
    *records = read.records;
    return {};
}

qint64 prizeField(const Record* prize, int f) {
    return prize ? PrizeTable::amount(prize->value(f - 1)) : 0;
}

} // namespace

StoredHistory readStoredHistory(const QString& folder) {
    StoredHistory h;
    h.error = readRecordsInto(QDir(folder).filePath(DrawFileName), 9, &h.draws);
    if (h.error.isEmpty())
        h.error = readRecordsInto(QDir(folder).filePath(PrizeFileName), PrizeTable::FieldCount,
                                  &h.prizes);
    return h;
}

int installShippedHistory(const QString& folder, const QString& shareFolder) {
    const QDir target(folder);
    if (shareFolder.isEmpty() || target.exists(DrawFileName) || target.exists(PrizeFileName) ||
        target.exists(DrawImportFileName))
        return 0;
    const QString source = QDir(shareFolder).filePath(QStringLiteral("history"));
    const StoredHistory shipped = readStoredHistory(source);
    if (!shipped.ok() || shipped.draws.isEmpty())
        return 0;
    // The prize file first: the draw file's presence is what makes the folder a started one.
    for (const QString& name : {PrizeFileName, DrawFileName}) {
        const QString part = target.filePath(name + QStringLiteral(".part"));
        QFile::remove(part);
        if (!QFile::copy(QDir(source).filePath(name), part) ||
            !QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::ReadOther) ||
            !QFile::rename(part, target.filePath(name))) {
            QFile::remove(part);
            return 0;
        }
    }
    return int(shipped.draws.size());
}

// Draws and prizes go to disk as one unit (a kill leaves the old pair or the new one), with the
// files as they were kept in backup/.
bool saveMergedHistory(const QString& folder, const ResultsMerge& merge, QString* error) {
    const auto text = [](const QList<Record>& records) {
        std::vector<qint64> values;
        int fields = 0;
        for (const Record& r : records) {
            fields = int(r.size());
            for (const QString& f : r)
                values.push_back(f.trimmed().toLongLong());
        }
        return numberRecordsText(values, fields);
    };
    std::vector<FileChange> changes;
    if (merge.prizesChanged)
        changes.push_back({QDir(folder).filePath(PrizeFileName), text(merge.prizes), {}});
    if (merge.drawsChanged)
        changes.push_back({QDir(folder).filePath(DrawFileName), text(merge.draws), {}});
    if (changes.empty())
        return true;
    const SaveOutcome saved = saveTogether(changes);
    if (saved.result == SaveResult::Saved || saved.result == SaveResult::Unchanged)
        return true;
    if (error)
        *error = saved.error;
    return false;
}

ResultsImport importResults(const QString& folder, const ResultsFile& file, bool replaceDiffering) {
    ResultsImport out;
    if (!file.ok()) {
        out.kind = ResultsImport::Refused;
        out.message = file.error;
        return out;
    }
    const StoredHistory history = readStoredHistory(folder);
    if (!history.ok()) {
        out.message = history.error + QStringLiteral("直してから取り込んでください。");
        return out;
    }
    out.merge = mergeResults(history.draws, history.prizes, file.draws, replaceDiffering);
    out.message = out.merge.summary();
    if (!out.merge.refusal.isEmpty()) {
        out.kind = ResultsImport::Refused;
        return out;
    }
    QString error;
    if (out.merge.changed() && !saveMergedHistory(folder, out.merge, &error)) {
        out.kind = ResultsImport::Failed;
        out.message = error;
        return out;
    }
    if (!out.merge.differences.isEmpty() && !replaceDiffering)
        out.kind = ResultsImport::Differs;
    else
        out.kind = out.merge.changed() ? ResultsImport::Changed : ResultsImport::UpToDate;
    return out;
}

QByteArray exportHistory(const StoredHistory& history) {
    QString text = QStringLiteral("\uFEFF") + resultsHeader() + QStringLiteral("\r\n");
    text.reserve(history.draws.size() * 110);
    for (qsizetype i = 0; i < history.draws.size(); ++i) {
        const Record* prize = i < history.prizes.size() ? &history.prizes[i] : nullptr;
        const ResultDraw d = drawFromRecord(history.draws[i], nullptr);
        text += QString::number(d.draw) + u',' +
                DrawCalendar::dateOf(d.draw).toString(QStringLiteral("yyyy/MM/dd"));
        for (int m : d.mains)
            text += u',' + QString::number(m);
        text += u',' + QString::number(d.bonus);
        // Winners of ranks 1..5, then their prizes, then the carry-over; empty without a prize
        // line.
        const int order[] = {3, 5, 7, 9, 11, 4, 6, 8, 10, 12, 13};
        for (int f : order)
            text += u',' + (prize ? QString::number(prizeField(prize, f)) : QString());
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QByteArray exportStatistics(const StoredHistory& history, int recent) {
    struct Seen {
        int main = 0, any = 0, lastMain = 0, secondMain = 0, lastAny = 0, secondAny = 0;
    };
    Seen seen[44];
    const qsizetype total = history.draws.size();
    const qsizetype first = recent > 0 ? std::max<qsizetype>(0, total - recent) : 0;
    for (qsizetype i = first; i < total; ++i) {
        const ResultDraw d = drawFromRecord(history.draws[i], nullptr);
        bool counted[HighestNumber + 1] = {};
        auto note = [&](int n, bool main) {
            if (n < 1 || n > HighestNumber || counted[n])
                return;
            counted[n] = true;
            Seen& s = seen[n];
            ++s.any;
            s.secondAny = s.lastAny;
            s.lastAny = d.draw;
            if (main) {
                ++s.main;
                s.secondMain = s.lastMain;
                s.lastMain = d.draw;
            }
        };
        for (int m : d.mains)
            note(m, true);
        note(d.bonus, false);
    }
    QByteArray out("number,main_count,with_bonus_count,last_main,second_last_main,last_with_bonus,"
                   "second_last_with_bonus\r\n");
    for (int n = 1; n <= HighestNumber; ++n) {
        const Seen& s = seen[n];
        for (int v : {n, s.main, s.any, s.lastMain, s.secondMain, s.lastAny})
            out += QByteArray::number(v) + ',';
        out += QByteArray::number(s.secondAny) + "\r\n";
    }
    return out;
}

bool writeExport(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("「%1」に書き込めません：%2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace kazuna
