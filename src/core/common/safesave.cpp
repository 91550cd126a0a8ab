#include "core/common/safesave.h"

#include "core/common/safesaveparts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kazuna {

using namespace saving;

namespace {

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

std::function<void(SaveStep, int)>& stepHook() {
    static std::function<void(SaveStep, int)> hook;
    return hook;
}

std::function<bool(const QString&)>& backupFailureHandler() {
    static std::function<bool(const QString&)> handler;
    return handler;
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

} // namespace

namespace saving {

void reached(SaveStep step, int file) {
    if (stepHook())
        stepHook()(step, file);
}

} // namespace saving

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
    //  2. Each new content beside its file, synced: the commit below must never be on disk
    //     before the contents it promises. The files are written and synced side by side, so
    //     their waits overlap into one.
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
    // Four waits in turn for a pair instead of the eight of syncing every step one by one.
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
    // The new contents are written side by side, each file on a thread of its own: making the
    // text of one and waiting for the disk to take the other overlap.
    std::vector<QString> errors(writes.size());
    std::vector<char> done(writes.size(), 0);
    const auto writeOne = [&](std::size_t w) {
        const Entry& e = writes[w];
        const FileChange& c = changes[std::size_t(writeIndex[w])];
        const QString like = QFileInfo::exists(e.path) ? e.path : QString();
        if (c.makePieces) {
            quint64 digest = 0;
            done[w] = writePiecesSynced(e.temporary, c.makePieces(), like, &digest, &errors[w]);
            if (done[w])
                streamed[std::size_t(writeIndex[w])] = digest;
        } else {
            done[w] = writeSynced(e.temporary, *c.content, like, &errors[w]);
        }
    };
    std::vector<std::thread> writers;
    std::optional<std::size_t> mine;
    for (std::size_t w = 0; w < writes.size(); ++w) {
        if (writes[w].kind == Entry::Remove)
            continue;
        if (!mine)
            mine = w;
        else
            writers.emplace_back(writeOne, w);
    }
    if (mine)
        writeOne(*mine);
    for (std::thread& writer : writers)
        writer.join();
    for (std::size_t w = 0; w < writes.size(); ++w) {
        const Entry& e = writes[w];
        if (e.kind == Entry::Remove)
            continue;
        if (!done[w]) {
            outcome.error = errors[w];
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
} // namespace kazuna
