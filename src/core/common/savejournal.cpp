// The safe save's journal, and finishing or undoing a save that was interrupted.
#include "core/common/safesaveparts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace kazuna {

namespace saving {

namespace {

const QString JournalTemporary = SaveJournalName + TemporarySuffix;
const QByteArray JournalHead = "kazuna save 2\n";
const QByteArray OldJournalHead = "kazuna save 1\n";
const QByteArray JournalEnd = "end\n";

const char* kindWord(Entry::Kind kind) {
    switch (kind) {
    case Entry::Put:
        return "put";
    case Entry::InPlace:
        return "inplace";
    case Entry::Remove:
        return "remove";
    }
    return "put";
}

// Resolves a data file of the folder to the entry a save made for it.
std::optional<Entry> entryFor(const QDir& folder, const QString& name, Entry::Kind kind) {
    const auto real = realPath(folder.filePath(name));
    if (!real)
        return std::nullopt;
    Entry e;
    e.name = name;
    e.path = *real;
    e.temporary = *real + TemporarySuffix;
    e.kind = kind;
    return e;
}

struct ParsedJournal {
    bool committed = false;
    std::vector<Entry> entries;
    QString problem; // when set, nothing of the journal is obeyed
};

// Reads a journal: every name must be one of this folder's data files. A journal of the earlier
// form held whole paths; those in this very folder are taken by their names.
ParsedJournal parseJournal(const QDir& folder, const QByteArray& text) {
    ParsedJournal out;
    const auto refuse = [&](const QString& why) {
        out.entries.clear();
        out.problem = why;
        return out;
    };
    const bool old = text.startsWith(OldJournalHead);
    if ((!old && !text.startsWith(JournalHead)) || !text.endsWith(JournalEnd))
        return refuse(QStringLiteral("形式が違います"));
    QList<QByteArray> lines = text.first(text.size() - JournalEnd.size()).split('\n');
    lines.removeFirst();
    if (old) {
        out.committed = true;
    } else {
        if (lines.isEmpty() || (lines.first() != Prepared && lines.first() != Committed))
            return refuse(QStringLiteral("形式が違います"));
        out.committed = lines.takeFirst() == Committed;
    }
    const QString here = QFileInfo(folder.absolutePath()).canonicalFilePath();
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            return refuse(QStringLiteral("形式が違います"));
        const QByteArray word = line.first(tab);
        QString name = QString::fromUtf8(line.mid(tab + 1));
        if (old) {
            const QFileInfo info(name);
            if (QFileInfo(info.absolutePath()).canonicalFilePath() != here)
                return refuse(
                    QStringLiteral("このフォルダーにないファイル「%1」を指しています").arg(name));
            name = info.fileName();
        }
        if (!isDataFileName(name))
            return refuse(QStringLiteral("データファイルでない「%1」を指しています").arg(name));
        const Entry::Kind kind = word == "remove"    ? Entry::Remove
                                 : word == "inplace" ? Entry::InPlace
                                                     : Entry::Put;
        if (word != "put" && word != "remove" && word != "inplace")
            return refuse(QStringLiteral("形式が違います"));
        const auto entry = entryFor(folder, name, kind);
        if (!entry)
            return refuse(QStringLiteral("「%1」のリンクをたどれません").arg(name));
        out.entries.push_back(*entry);
    }
    return out;
}

} // namespace

QByteArray journalText(const QByteArray& state, const std::vector<Entry>& entries) {
    QByteArray text = JournalHead + state + '\n';
    for (const Entry& e : entries)
        text += kindWord(e.kind) + QByteArray("\t") + e.name.toUtf8() + '\n';
    return text + JournalEnd;
}

// The journal is always replaced whole (written beside, renamed), so it is either the old one or
// the new one. Only a durable one (the commit) is synced, with the folder: see saveTogether.
bool putJournal(const QString& folder, const QByteArray& text, bool durable, QString* error) {
    const QDir dir(folder);
    const QString journal = dir.filePath(SaveJournalName);
    const QString temporary = dir.filePath(JournalTemporary);
    const bool written =
        durable ? writeSynced(temporary, text, {}, error) : writeUnsynced(temporary, text, error);
    if (written && replace(temporary, journal) && (!durable || syncFolder(folder)))
        return true;
    if (error->isEmpty())
        *error = systemError();
    QFile::remove(temporary);
    return false;
}

// Not synced: a journal that comes back after a power cut only finishes a save again that is
// finished (its temporaries are gone), or throws away temporaries that are gone.
void dropJournal(const QString& folder) {
    QFile::remove(QDir(folder).filePath(SaveJournalName));
}

// Puts every new content in place and removes the files to be removed; what is already done is
// skipped, so a save interrupted here can be run again. False when a step failed.
bool complete(const std::vector<Entry>& entries) {
    bool ok = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.kind == Entry::Remove) {
            QFile::remove(e.path);
        } else if (QFileInfo::exists(e.temporary)) {
            if (e.kind == Entry::InPlace) {
                QFile file(e.temporary);
                const bool done = file.open(QIODevice::ReadOnly) &&
                                  overwriteInPlace(e.path, file.readAll()) &&
                                  QFile::remove(e.temporary);
                ok = done && ok;
            } else {
                ok = replace(e.temporary, e.path) && ok;
            }
        }
        reached(SaveStep::FileReplaced, int(i));
    }
    return ok;
}

// Throws away the new contents of a save that is not going ahead.
int discard(const std::vector<Entry>& entries) {
    int removed = 0;
    for (const Entry& e : entries)
        if (e.kind != Entry::Remove && QFile::remove(e.temporary))
            ++removed;
    return removed;
}

} // namespace saving

using namespace saving;

Recovery recoverInterruptedSave(const QString& folder) {
    Recovery recovery;
    const QDir dir(folder);
    // The journal's own half-written replacement: the journal before it still holds.
    QFile::remove(dir.filePath(JournalTemporary));
    const QString journal = dir.filePath(SaveJournalName);
    if (!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink())
        return recovery;
    QFile file(journal);
    if (QFileInfo(journal).isSymLink() || !QFileInfo(journal).isFile() ||
        !file.open(QIODevice::ReadOnly)) {
        recovery.problem = QStringLiteral("保存の記録「%1」を読めないため、使いませんでした。")
                               .arg(SaveJournalName);
        return recovery;
    }
    const ParsedJournal parsed = parseJournal(dir, file.read(1 << 16));
    file.close();
    if (!parsed.problem.isEmpty()) {
        // Not one of ours, or not for this folder: obeying it could rename or delete anything.
        recovery.problem = QStringLiteral("保存の記録「%1」は%2ため、使わずに削除しました。")
                               .arg(SaveJournalName, parsed.problem);
        dropJournal(folder);
        return recovery;
    }
    if (parsed.committed) {
        complete(parsed.entries);
        recovery.completed = true;
    } else {
        recovery.removedTemporaries = discard(parsed.entries);
        unlinkLiveBackups(folder, parsed.entries);
        recovery.rolledBack = true;
    }
    for (const Entry& e : parsed.entries)
        syncFolder(QFileInfo(e.path).absolutePath());
    dropJournal(folder);
    return recovery;
}

} // namespace kazuna
