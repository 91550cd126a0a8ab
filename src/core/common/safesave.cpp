#include "core/common/safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kazuna {

namespace {

const QString JournalName = QStringLiteral("kazuna-save.journal");
const QString NewSuffix = QStringLiteral(".kazuna-new");
const QByteArray JournalHead = "kazuna save 1\n";
const QByteArray JournalEnd = "end\n";
// Fixed, so that a stamp taken earlier in the run compares with one taken now.
constexpr std::size_t StampSeed = 0x4b617a756e61;

std::function<void(SaveStep, int)>& stepHook() {
    static std::function<void(SaveStep, int)> hook;
    return hook;
}

void reached(SaveStep step, int file = 0) {
    if (stepHook())
        stepHook()(step, file);
}

bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes and syncs a whole file; false with the reason on any shortfall.
bool writeSynced(const QString& path, const QByteArray& content, QFileDevice::Permissions mode,
                 QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    if (mode)
        file.setPermissions(mode);
    // A short write (full disk, size limit) only shows when the buffer is flushed.
    if (file.write(content) != content.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        *error = file.errorString();
        file.close();
        QFile::remove(path);
        return false;
    }
    file.close();
    return true;
}

bool replace(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Where a save really writes: through a symbolic link to the file it points at, so the link
// stays a link.
QString realPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

QString generationName(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

// Keeps the newest BackupGenerations copies of every file; a generation left empty goes.
void pruneBackups(const QString& backupFolder) {
    QDir dir(backupFolder);
    const QStringList generations =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    QHash<QString, int> seen;
    for (const QString& generation : generations) {
        QDir g(dir.filePath(generation));
        for (const QString& name : g.entryList(QDir::Files | QDir::Hidden)) {
            if (++seen[name] > BackupGenerations)
                g.remove(name);
        }
        if (g.isEmpty())
            dir.rmdir(generation);
    }
}

// The files as they are now go to a new generation in backup/: linked where the file system
// allows (the save only renames new files into place, so the old contents stay with the link),
// else copied. A file the save keeps in place stays live, so it is copied: a link would follow
// any later change made to it in place. A backup that cannot be made does not stop the save.
void backUp(const QString& folder, const QStringList& paths, const QStringList& kept) {
    QDir dir(folder);
    if (!dir.mkpath(BackupFolderName))
        return;
    const QString backups = dir.filePath(BackupFolderName);
    const QDateTime now = QDateTime::currentDateTime();
    QString name = generationName(now);
    for (int n = 2; QFileInfo::exists(QDir(backups).filePath(name)); ++n)
        name = generationName(now) + QStringLiteral("-%1").arg(n);
    const QString generation = QDir(backups).filePath(name);
    if (!QDir().mkpath(generation))
        return;
    for (const QString& path : paths) {
        const QString real = realPath(path);
        if (!QFileInfo(real).isFile())
            continue;
        const QString copy = QDir(generation).filePath(QFileInfo(path).fileName());
        if (kept.contains(path) ||
            ::link(QFile::encodeName(real).constData(), QFile::encodeName(copy).constData()) != 0)
            QFile::copy(real, copy);
    }
    pruneBackups(backups);
}

struct Entry {
    QString path; // the file itself (a link resolved)
    QString temporary;
    bool remove = false;
};

// Each file's stamp once the save holds: a kept file as it was found, a written one with its
// new content, a removed one absent.
std::vector<FileStamp> stampsAfter(const std::vector<FileChange>& changes,
                                   const std::vector<FileStamp>& kept) {
    std::vector<FileStamp> stamps;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const FileChange& c = changes[i];
        stamps.push_back(c.kind == FileChange::Keep ? kept[i]
                         : c.content                ? stampOf(c.path, *c.content)
                                                    : FileStamp{});
    }
    return stamps;
}

// The entries that change files; the kept ones only take part in the checks and the backup.
std::vector<Entry> changing(const std::vector<Entry>& entries,
                            const std::vector<FileChange>& changes) {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (changes[i].kind == FileChange::Write)
            out.push_back(entries[i]);
    return out;
}

QByteArray journalText(const std::vector<Entry>& entries) {
    QByteArray text = JournalHead;
    for (const Entry& e : entries)
        text += (e.remove ? "remove\t" : "put\t") + e.path.toUtf8() + '\n';
    return text + JournalEnd;
}

// The entries of a complete journal; nothing when it was cut short.
std::optional<std::vector<Entry>> parseJournal(const QByteArray& text) {
    if (!text.startsWith(JournalHead) || !text.endsWith(JournalEnd))
        return std::nullopt;
    std::vector<Entry> entries;
    const QList<QByteArray> lines =
        text.mid(JournalHead.size(), text.size() - JournalHead.size() - JournalEnd.size())
            .split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            return std::nullopt;
        Entry e;
        e.remove = line.first(tab) == "remove";
        e.path = QString::fromUtf8(line.mid(tab + 1));
        e.temporary = e.path + NewSuffix;
        entries.push_back(e);
    }
    return entries;
}

// Renames every new content into place and removes the files to be removed; what is already
// done is skipped, so a save interrupted here can be run again. False when a rename failed.
bool complete(const std::vector<Entry>& entries) {
    bool ok = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.remove)
            QFile::remove(e.path);
        else if (QFileInfo::exists(e.temporary))
            ok = replace(e.temporary, e.path) && ok;
        reached(SaveStep::FileReplaced, int(i));
    }
    return ok;
}

} // namespace

FileStamp stampOf(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    FileStamp stamp;
    stamp.exists = info.exists();
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch();
    // A cryptographic hash of a full cards file cost more than the rest of a save together.
    stamp.digest = quint64(qHashBits(bytes.constData(), std::size_t(bytes.size()), StampSeed));
    return stamp;
}

FileStamp stampFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(path) ? stampOf(path, {}) : FileStamp{};
    return stampOf(path, file.readAll());
}

void setSaveStepHook(std::function<void(SaveStep, int)> hook) {
    stepHook() = std::move(hook);
}

SaveOutcome saveTogether(const std::vector<FileChange>& changes) {
    SaveOutcome outcome;
    if (changes.empty()) {
        outcome.result = SaveResult::Unchanged;
        return outcome;
    }
    const QString folder = QFileInfo(changes.front().path).absolutePath();

    // Each file is read once: to see whether it changed since it was read (then the whole save
    // stops) and whether the save changes it at all.
    std::vector<Entry> entries;
    bool anyChange = false;
    bool notRegular = false;
    std::vector<FileStamp> keptStamps; // each file as it is now
    for (const FileChange& c : changes) {
        Entry e;
        e.path = realPath(c.path);
        e.temporary = e.path + NewSuffix;
        e.remove = !c.content;
        const QFileInfo info(e.path);
        const bool exists = info.isFile();
        // Only a plain file is ever replaced: a folder or a device in its place stays.
        if (info.exists() && !exists)
            notRegular = true;
        QByteArray current;
        bool readable = false;
        if (exists) {
            QFile file(e.path);
            readable = file.open(QIODevice::ReadOnly);
            if (readable)
                current = file.readAll();
        }
        const FileStamp now = !QFileInfo::exists(c.path) ? FileStamp{}
                              : readable                 ? stampOf(c.path, current)
                                                         : stampOf(c.path, {});
        if (c.expected && now != *c.expected) {
            outcome.result = SaveResult::ChangedOnDisk;
            outcome.changedFile = QFileInfo(c.path).fileName();
            return outcome;
        }
        keptStamps.push_back(now);
        if (c.kind == FileChange::Keep)
            e.remove = false;
        else if (e.remove)
            anyChange = anyChange || exists;
        else if (!readable || current != *c.content)
            anyChange = true;
        entries.push_back(e);
    }
    if (notRegular) {
        outcome.error = QStringLiteral("not a regular file");
        return outcome;
    }
    if (!anyChange) {
        outcome.result = SaveResult::Unchanged;
        // Every file already holds its content (or is absent where it is to go).
        outcome.written = stampsAfter(changes, keptStamps);
        return outcome;
    }

    const std::vector<Entry> writes = changing(entries, changes);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (entries[i].remove || changes[i].kind == FileChange::Keep)
            continue;
        const QFileDevice::Permissions mode = QFileInfo::exists(entries[i].path)
                                                  ? QFile::permissions(entries[i].path)
                                                  : QFileDevice::Permissions();
        if (!writeSynced(entries[i].temporary, *changes[i].content, mode, &outcome.error)) {
            for (const Entry& e : writes)
                QFile::remove(e.temporary);
            return outcome;
        }
        reached(SaveStep::NewContentWritten, int(i));
    }

    QStringList paths;
    QStringList kept;
    for (const FileChange& c : changes) {
        paths << c.path;
        if (c.kind == FileChange::Keep)
            kept << c.path;
    }
    backUp(folder, paths, kept);
    reached(SaveStep::BackedUp);

    const QString journal = QDir(folder).filePath(JournalName);
    const QString journalNew = journal + NewSuffix;
    if (!writeSynced(journalNew, journalText(writes), {}, &outcome.error) ||
        !replace(journalNew, journal) || !syncFolder(folder)) {
        if (outcome.error.isEmpty())
            outcome.error = QStringLiteral("journal");
        QFile::remove(journalNew);
        QFile::remove(journal);
        for (const Entry& e : writes)
            QFile::remove(e.temporary);
        return outcome;
    }
    reached(SaveStep::JournalWritten);

    if (!complete(writes)) {
        // The journal stays: the next start finishes what could not be finished now.
        outcome.error = QStringLiteral("rename");
        return outcome;
    }
    syncFolder(folder);
    QFile::remove(journal);
    syncFolder(folder);
    reached(SaveStep::JournalRemoved);

    outcome.result = SaveResult::Saved;
    outcome.written = stampsAfter(changes, keptStamps);
    return outcome;
}

SaveResult saveFile(const QString& path, const QByteArray& content, QString* error) {
    const SaveOutcome outcome = saveTogether({FileChange{path, content, std::nullopt}});
    if (error)
        *error = outcome.error;
    return outcome.result;
}

Recovery recoverInterruptedSave(const QString& folder) {
    Recovery recovery;
    const QDir dir(folder);
    const QString journal = dir.filePath(JournalName);
    QFile file(journal);
    if (QFileInfo(journal).isFile() && file.open(QIODevice::ReadOnly)) {
        const auto entries = parseJournal(file.read(1 << 20));
        file.close();
        if (entries) {
            complete(*entries);
            recovery.completed = true;
        }
        syncFolder(folder);
        QFile::remove(journal);
    }
    // What is left are the new contents of saves that stopped before their journal, and the
    // temporary copies of the program's earlier way of saving: none of them was ever in place.
    static const QRegularExpression ours(
        QStringLiteral("^(.*\\.kazuna-new|(OldData\\.dat|HitData2\\.dat|MyData2?\\.txt)\\."
                       "[A-Za-z0-9]{6})$"));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (ours.match(name).hasMatch() && QFile::remove(dir.filePath(name)))
            ++recovery.removedTemporaries;
    }
    return recovery;
}

QList<BackupGeneration> backupGenerations(const QString& dataFolder, const QStringList& names) {
    QList<BackupGeneration> list;
    const QDir backups(QDir(dataFolder).filePath(BackupFolderName));
    for (const QString& name :
         backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed)) {
        BackupGeneration g;
        g.folder = backups.filePath(name);
        g.when = QDateTime::fromString(name.left(19), QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        const QStringList present = QDir(g.folder).entryList(QDir::Files);
        for (const QString& n : names)
            if (present.contains(n))
                g.files << n;
        if (g.when.isValid() && !g.files.isEmpty())
            list << g;
    }
    return list;
}

} // namespace kazuna
