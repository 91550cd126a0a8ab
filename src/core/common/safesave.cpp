#include "core/common/safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kazuna {

namespace {

const QString JournalTemporary = SaveJournalName + TemporarySuffix;
const QByteArray JournalHead = "kazuna save 2\n";
const QByteArray OldJournalHead = "kazuna save 1\n";
const QByteArray JournalEnd = "end\n";
const QByteArray Prepared = "prepare";
const QByteArray Committed = "commit";
// Fixed, so that a stamp taken earlier in the run compares with one taken now.
// More links in a row than any real setup has: a loop.
constexpr int MostLinks = 40;

std::function<void(SaveStep, int)>& stepHook() {
    static std::function<void(SaveStep, int)> hook;
    return hook;
}

std::function<bool(const QString&)>& backupFailureHandler() {
    static std::function<bool(const QString&)> handler;
    return handler;
}

void reached(SaveStep step, int file = 0) {
    if (stepHook())
        stepHook()(step, file);
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes and syncs a whole file; false with the reason on any shortfall. With `like`, the new
// file takes that file's permissions and, where permitted, its owner and group.
// The owner, group and permissions of `like` for a new file (when there is a `like`).
void takeOwnership(QFile& file, const QString& like) {
    struct stat old {};
    if (!like.isEmpty() && ::stat(native(like).constData(), &old) == 0) {
        // Only the administrator may give a file away; a member of the group may still keep the
        // group. Neither failing is a reason not to save.
        int owned = ::fchown(file.handle(), old.st_uid, old.st_gid);
        if (owned != 0)
            owned = ::fchown(file.handle(), uid_t(-1), old.st_gid);
        if (::fchmod(file.handle(), old.st_mode & 07777) != 0 || owned != 0)
            file.setPermissions(QFileInfo(like).permissions());
    }
}

bool writeSynced(const QString& path, const QByteArray& content, const QString& like,
                 QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    takeOwnership(file, like);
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

// Writes content made in pieces as writeSynced writes a whole one; `digest` is its stamp's.
bool writePiecesSynced(const QString& path, const ContentPieces& pieces, const QString& like,
                       quint64* digest, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    takeOwnership(file, like);
    ContentDigest made;
    QByteArray piece;
    for (; pieces(piece); piece.clear()) {
        made.add(piece.constData(), piece.size());
        if (file.write(piece) != piece.size())
            break;
    }
    if (!piece.isEmpty() || !file.flush() || ::fsync(file.handle()) != 0) {
        *error = file.errorString();
        file.close();
        QFile::remove(path);
        return false;
    }
    file.close();
    *digest = made.value();
    return true;
}

// New content compared with a file's bytes as they are read, a piece at a time: content made in
// pieces is made only as far as it agrees with the file.
class ContentComparer {
public:
    explicit ContentComparer(const FileChange& change) {
        if (change.makePieces)
            m_pieces = change.makePieces();
        else if (change.content)
            m_piece = *change.content;
        else
            m_same = false;
    }
    void feed(const char* data, qint64 size) {
        while (m_same && size > 0) {
            if (m_at == m_piece.size() && !refill()) {
                m_same = false; // the file is longer
                return;
            }
            const qint64 n = std::min(size, qint64(m_piece.size() - m_at));
            m_same = std::memcmp(data, m_piece.constData() + m_at, std::size_t(n)) == 0;
            m_at += qsizetype(n);
            data += n;
            size -= n;
        }
    }
    // At the end of the file: whether it holds the new content, no more and no less.
    bool same() { return m_same && m_at == m_piece.size() && !refill(); }

private:
    bool refill() {
        m_piece.clear();
        m_at = 0;
        while (m_pieces && m_piece.isEmpty())
            if (!m_pieces(m_piece))
                return false;
        return !m_piece.isEmpty();
    }

    ContentPieces m_pieces;
    QByteArray m_piece;
    qsizetype m_at = 0;
    bool m_same = true;
};

// Writes a whole file without waiting for the disk.
bool writeUnsynced(const QString& path, const QByteArray& content, QString* error) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(content) == content.size() && file.flush())
        return true;
    *error = file.errorString();
    file.close();
    QFile::remove(path);
    return false;
}

// Puts `content` into the file itself, keeping its inode: every hard link sees the new content.
// Run again after a kill, it gives the same result.
bool overwriteInPlace(const QString& path, const QByteArray& content) {
    const int fd = ::open(native(path).constData(), O_WRONLY);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n =
            ::write(fd, content.constData() + done, std::size_t(content.size() - done));
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += n;
    }
    const bool ok = ::ftruncate(fd, off_t(content.size())) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool replace(const QString& from, const QString& to) {
    return std::rename(native(from).constData(), native(to).constData()) == 0;
}

// Where a save really writes: the end of the chain of symbolic links, so each link stays a link
// and the file it leads to gets the new content. Nothing for a loop or a link without a target.
std::optional<QString> realPath(const QString& path) {
    QString p = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < MostLinks; ++hops) {
        const QFileInfo info(p);
        if (!info.isSymLink())
            return p;
        const QString target = info.symLinkTarget();
        if (target.isEmpty())
            return std::nullopt;
        p = target;
    }
    return std::nullopt;
}

qint64 linkCount(const QString& path) {
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 ? qint64(st.st_nlink) : 0;
}

// Generations are named "<sequence>_<time>": the sequence orders them, the time is for the
// player. Names of the earlier form ("<time>", optionally "-n") sort before every numbered one.
struct GenerationName {
    qint64 sequence = 0;
    QDateTime when;
};
std::optional<GenerationName> parseGenerationName(const QString& name) {
    static const QRegularExpression form(
        QStringLiteral("^(?:(\\d{1,15})_)?(\\d{8}-\\d{6}-\\d{3})(?:-\\d+)?$"));
    const QRegularExpressionMatch m = form.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    GenerationName g;
    g.sequence = m.captured(1).toLongLong();
    g.when = QDateTime::fromString(m.captured(2), QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    if (!g.when.isValid())
        return std::nullopt;
    return g;
}

// The generation folders of backup/, newest first: by sequence, then (for the unnumbered ones)
// by name.
QList<std::pair<QString, GenerationName>> generationsNewestFirst(const QDir& backups) {
    QList<std::pair<QString, GenerationName>> list;
    for (const QString& name : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (const auto g = parseGenerationName(name))
            list.append({name, *g});
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.second.sequence != b.second.sequence ? a.second.sequence > b.second.sequence
                                                      : a.first > b.first;
    });
    return list;
}

// Keeps the newest BackupGenerations copies of every file; a generation left empty goes.
void pruneBackups(QDir backups) {
    QHash<QString, int> seen;
    for (const auto& [name, g] : generationsNewestFirst(backups)) {
        QDir generation(backups.filePath(name));
        for (const QString& file : generation.entryList(QDir::Files | QDir::Hidden)) {
            if (++seen[file] > BackupGenerations)
                generation.remove(file);
        }
        if (generation.isEmpty())
            backups.rmdir(name);
    }
}

// The same file (device and inode) as the one at `path`.
bool sameFile(const struct stat& a, const QString& path) {
    struct stat b {};
    return ::stat(native(path).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The files as they are now (each read through its links) go to a new generation in backup/,
// named `generationPath`. A file the save replaces by a rename or removes (`going`) is hard-linked
// there: once the save holds, its old content has no other name, so nothing can reach into the
// backup through it, and nothing is copied. Every other file (kept as it is, or written in place)
// is copied, so that a later change to it never reaches the backup. Before the commit the links
// still share the live files; abandoning the save removes the generation again (see
// dropGeneration), and so does the next start after a power cut (see unlinkLiveBackups). Returns
// why it failed, or an empty text.
QString backUp(const QString& folder, const QStringList& files, const QStringList& going,
               QString* generationPath) {
    const QDir dir(folder);
    const QString backups = dir.filePath(BackupFolderName);
    if (!QFileInfo(backups).isDir() && !dir.mkdir(BackupFolderName))
        return QFileInfo::exists(backups)
                   ? QStringLiteral("「%1」がフォルダーではありません。").arg(BackupFolderName)
                   : QStringLiteral("フォルダー「%1」を作れません。").arg(BackupFolderName);
    const QDir backupDir(backups);
    qint64 sequence = 0;
    for (const auto& [name, g] : generationsNewestFirst(backupDir)) {
        sequence = g.sequence;
        break;
    }
    const QString name =
        QStringLiteral("%1_%2")
            .arg(sequence + 1, 6, 10, QLatin1Char('0'))
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    if (!backupDir.mkdir(name))
        return QStringLiteral("フォルダー「%1/%2」を作れません。").arg(BackupFolderName, name);
    QDir generation(backupDir.filePath(name));
    *generationPath = generation.path();
    for (const QString& path : files) {
        const auto real = realPath(path);
        if (!real || !QFileInfo(*real).isFile())
            continue;
        const QString fileName = QFileInfo(path).fileName();
        const QString target = generation.filePath(fileName);
        // A link fails across file systems (a data file linked from elsewhere): then a copy.
        const bool linked = going.contains(path) &&
                            ::link(native(*real).constData(), native(target).constData()) == 0;
        if (!linked && !QFile::copy(*real, target)) {
            generation.removeRecursively();
            generationPath->clear();
            return QStringLiteral("「%1」をバックアップにコピーできません。").arg(fileName);
        }
    }
    return {};
}

// A generation made for a save that does not go ahead: its links must not stay beside the live
// files (a second name would make the next save write the file in place, into the backup).
void dropGeneration(const QString& generationPath) {
    if (!generationPath.isEmpty())
        QDir(generationPath).removeRecursively();
}

struct Entry {
    enum Kind { Put, InPlace, Remove };

    QString name;      // the file's name in the data folder: what the journal holds
    QString path;      // the file itself (every link resolved)
    QString temporary; // its new content, beside it
    Kind kind = Put;
};

// After a save stopped before its commit: a backup that is the very file still in use (linked
// by that save) is no backup; it goes, and so does a generation left empty.
void unlinkLiveBackups(const QString& folder, const std::vector<Entry>& entries) {
    QDir backups(QDir(folder).filePath(BackupFolderName));
    if (!backups.exists())
        return;
    for (const auto& [name, g] : generationsNewestFirst(backups)) {
        QDir generation(backups.filePath(name));
        for (const Entry& e : entries) {
            struct stat live {};
            if (::stat(native(e.path).constData(), &live) != 0 || live.st_nlink < 2)
                continue;
            const QString backup = generation.filePath(e.name);
            if (sameFile(live, backup))
                generation.remove(e.name);
        }
        if (generation.isEmpty())
            backups.rmdir(name);
    }
}

// Each file's stamp once the save holds: a kept file as it was found, a written one with its
// new content, a removed one absent.
// `streamed`: the digest of content made in pieces and written; nothing for such content that was
// already in place.
std::vector<FileStamp> stampsAfter(const std::vector<FileChange>& changes,
                                   const std::vector<FileStamp>& kept,
                                   const std::vector<std::optional<quint64>>& streamed = {}) {
    std::vector<FileStamp> stamps;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const FileChange& c = changes[i];
        if (c.makePieces && i < streamed.size() && streamed[i]) {
            FileStamp stamp = fileMetadata(c.path);
            stamp.digest = *streamed[i];
            stamps.push_back(stamp);
            continue;
        }
        stamps.push_back(c.kind == FileChange::Keep || c.makePieces ? kept[i]
                         : c.content                                ? stampOf(c.path, *c.content)
                                                                    : FileStamp{});
    }
    return stamps;
}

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

} // namespace

bool isDataFileName(const QString& name) {
    for (const QStringList& group : DataFileGroups)
        if (group.contains(name))
            return true;
    return false;
}

void setBackupFailureHandler(std::function<bool(const QString&)> goOn) {
    backupFailureHandler() = std::move(goOn);
}

bool permitsWriting(const QString& path) {
    struct stat st {};
    const QByteArray p = native(path);
    if (::stat(p.constData(), &st) != 0)
        return false;
    if (::access(p.constData(), W_OK) != 0)
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

FileStamp fileMetadata(const QString& path) {
    FileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = S_ISREG(st.st_mode) ? qint64(st.st_size) : -1;
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return stamp;
}

void ContentDigest::add(const char* data, qint64 size) {
    // A cryptographic hash of a full cards file cost more than the rest of a save together:
    // qHashBits over each piece, chained through its seed.
    while (size > 0) {
        if (m_pending.isEmpty() && size >= Piece) {
            m_value = quint64(qHashBits(data, std::size_t(Piece), std::size_t(m_value)));
            data += Piece;
            size -= Piece;
            continue;
        }
        const qint64 take = std::min(size, Piece - m_pending.size());
        m_pending.append(data, qsizetype(take));
        data += take;
        size -= take;
        if (m_pending.size() == Piece) {
            m_value =
                quint64(qHashBits(m_pending.constData(), std::size_t(Piece), std::size_t(m_value)));
            m_pending.clear();
        }
    }
}

quint64 ContentDigest::value() const {
    return quint64(
        qHashBits(m_pending.constData(), std::size_t(m_pending.size()), std::size_t(m_value)));
}

FileStamp stampOf(const QString& path, const QByteArray& bytes) {
    FileStamp stamp = fileMetadata(path);
    if (!stamp.exists)
        return stamp;
    ContentDigest digest;
    digest.add(bytes.constData(), bytes.size());
    stamp.digest = digest.value();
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
    const QDir folderDir(folder);

    // Each file is read once: to see whether it changed since it was read (then the whole save
    // stops) and whether the save changes it at all.
    std::vector<Entry> writes; // the files the save changes, in order
    std::vector<int> writeIndex;
    bool anyChange = false;
    QString refusal;
    std::vector<FileStamp> keptStamps; // each file as it is now
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const FileChange& c = changes[i];
        const QString name = QFileInfo(c.path).fileName();
        const auto real = realPath(c.path);
        if (!real) {
            refusal = QStringLiteral("「%1」のシンボリックリンクをたどれません。").arg(name);
            continue;
        }
        const QFileInfo info(*real);
        const bool exists = info.isFile();
        // Only a plain file is ever replaced: a folder or a device in its place stays.
        if (info.exists() && !exists)
            refusal = QStringLiteral("「%1」は通常のファイルではありません。").arg(name);
        // Read in pieces, never whole: the file and its new content need not be held twice.
        const bool hasContent = c.content || c.makePieces;
        bool readable = false;
        bool same = false; // the file holds the new content already
        ContentDigest digest;
        if (exists) {
            std::optional<ContentComparer> compare;
            if (hasContent && c.kind == FileChange::Write)
                compare.emplace(c);
            QFile file(*real);
            readable = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            QByteArray piece(qsizetype(ContentDigest::Piece), Qt::Uninitialized);
            while (readable) {
                const qint64 got = file.read(piece.data(), piece.size());
                if (got < 0)
                    readable = false;
                if (got <= 0)
                    break;
                digest.add(piece.constData(), got);
                if (compare)
                    compare->feed(piece.constData(), got);
            }
            same = readable && compare && compare->same();
        }
        FileStamp now;
        if (QFileInfo::exists(c.path)) {
            now = fileMetadata(c.path);
            if (now.exists)
                now.digest = (readable ? digest : ContentDigest{}).value();
        }
        if (c.expected && now != *c.expected) {
            outcome.result = SaveResult::ChangedOnDisk;
            outcome.changedFile = name;
            return outcome;
        }
        keptStamps.push_back(now);
        if (c.kind == FileChange::Keep)
            continue;
        const bool changes = !hasContent ? exists : !same;
        if (!changes)
            continue;
        anyChange = true;
        // The player marked the file so: it is not replaced behind their back.
        if (exists && !permitsWriting(*real))
            refusal = QStringLiteral("「%1」は読み取り専用のため、書き換えません。").arg(name);
        Entry e;
        e.name = name;
        e.path = *real;
        e.temporary = *real + TemporarySuffix;
        e.kind = !hasContent                      ? Entry::Remove
                 : exists && linkCount(*real) > 1 ? Entry::InPlace
                                                  : Entry::Put;
        writes.push_back(e);
        writeIndex.push_back(int(i));
    }
    if (!refusal.isEmpty()) {
        outcome.error = refusal;
        return outcome;
    }
    if (!anyChange) {
        outcome.result = SaveResult::Unchanged;
        // Every file already holds its content (or is absent where it is to go).
        outcome.written = stampsAfter(changes, keptStamps);
        return outcome;
    }
    if (!permitsWriting(folder)) {
        outcome.error = QStringLiteral("データフォルダーが読み取り専用のため、保存できません。");
        return outcome;
    }

    // The order, and why each wait for the disk is there. A power cut at any moment must leave
    // the old pair or the new pair, never one file of each:
    //  1. The journal "prepare", naming the temporaries, not synced: it is only for cleaning up.
    //     Lost in a power cut, it leaves temporaries the next save of the same files reuses;
    //     the old files are untouched either way.
    //  2. Each new content beside its file, synced (one wait per file): the commit below must
    //     never be on disk before the contents it promises.
    //  3. The backup generation: the files being replaced are hard-linked (no copy), the others
    //     copied. Not synced: a backup is no part of the old-or-new promise.
    //  4. The journal "commit", synced and renamed in, then the folder synced: one wait for
    //     the journal's bytes, one for the folder, which also makes the names of the
    //     temporaries of step 2 durable. From here the next start completes the save.
    //  5. The renames, then the folder synced: the journal must not go before the renames are
    //     on disk, or a power cut could keep one rename and lose the other with no journal to
    //     finish the pair.
    //  6. The journal removed, not synced: one that comes back finishes a finished save again,
    //     which changes nothing.
    // Five waits for a pair instead of the eight of syncing every step.
    QString generationPath;
    if (!putJournal(folder, journalText(Prepared, writes), false, &outcome.error))
        return outcome;
    reached(SaveStep::JournalPrepared);
    const auto abandon = [&] {
        discard(writes);
        dropGeneration(generationPath);
        dropJournal(folder);
        return outcome;
    };
    QStringList otherFolders; // temporaries beside files reached through a link
    std::vector<std::optional<quint64>> streamed(changes.size());
    for (std::size_t w = 0; w < writes.size(); ++w) {
        const Entry& e = writes[w];
        if (e.kind == Entry::Remove)
            continue;
        const FileChange& c = changes[std::size_t(writeIndex[w])];
        const QString like = QFileInfo::exists(e.path) ? e.path : QString();
        if (c.makePieces) {
            quint64 digest = 0;
            if (!writePiecesSynced(e.temporary, c.makePieces(), like, &digest, &outcome.error))
                return abandon();
            streamed[std::size_t(writeIndex[w])] = digest;
        } else if (!writeSynced(e.temporary, *c.content, like, &outcome.error)) {
            return abandon();
        }
        const QString where = QFileInfo(e.path).absolutePath();
        if (where != QFileInfo(folder).absoluteFilePath() && !otherFolders.contains(where))
            otherFolders << where;
        reached(SaveStep::NewContentWritten, writeIndex[w]);
    }

    QStringList files;
    for (const FileChange& c : changes) {
        const QString name = QFileInfo(c.path).fileName();
        files << c.path;
        // The partners go with it, so that the generation can be put back whole.
        for (const QStringList& group : DataFileGroups)
            if (group.contains(name))
                for (const QString& partner : group)
                    if (!files.contains(folderDir.filePath(partner)))
                        files << folderDir.filePath(partner);
    }
    files.removeDuplicates();
    QStringList going; // replaced by a rename or removed: no longer live once the save holds
    for (std::size_t w = 0; w < writes.size(); ++w)
        if (writes[w].kind != Entry::InPlace)
            going << changes[std::size_t(writeIndex[w])].path;
    const QString backupError = backUp(folder, files, going, &generationPath);
    if (!backupError.isEmpty() &&
        !(backupFailureHandler() && backupFailureHandler()(backupError))) {
        outcome.backupFailed = true;
        outcome.error =
            QStringLiteral("バックアップを作れないため、保存しませんでした。%1").arg(backupError);
        return abandon();
    }
    reached(SaveStep::BackedUp);

    for (const QString& where : otherFolders)
        if (!syncFolder(where)) {
            outcome.error = systemError();
            return abandon();
        }
    if (!putJournal(folder, journalText(Committed, writes), true, &outcome.error))
        return abandon();
    reached(SaveStep::JournalWritten);

    if (!complete(writes)) {
        // The journal stays: the next start finishes what could not be finished now.
        outcome.error =
            QStringLiteral("ファイルを置き換えられませんでした。次の起動時に続きを行います。");
        return outcome;
    }
    syncFolder(folder);
    for (const QString& where : otherFolders)
        syncFolder(where);
    dropJournal(folder);
    reached(SaveStep::JournalRemoved);
    pruneBackups(QDir(folderDir.filePath(BackupFolderName)));

    outcome.result = SaveResult::Saved;
    outcome.written = stampsAfter(changes, keptStamps, streamed);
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

QList<BackupGeneration> backupGenerations(const QString& dataFolder, const QStringList& names) {
    QList<BackupGeneration> list;
    const QDir backups(QDir(dataFolder).filePath(BackupFolderName));
    for (const auto& [name, parsed] : generationsNewestFirst(backups)) {
        BackupGeneration g;
        g.folder = backups.filePath(name);
        g.when = parsed.when;
        g.sequence = parsed.sequence;
        const QStringList present = QDir(g.folder).entryList(QDir::Files);
        for (const QString& n : names)
            if (present.contains(n))
                g.files << n;
        if (!g.files.isEmpty())
            list << g;
    }
    return list;
}

} // namespace kazuna
