#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kazuna {

// What a file was when it was read, to notice before a save that something else changed it.
// What a file looked like when it was read or written, to tell whether it changed since.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    // Nanoseconds since the epoch: a file rewritten twice within one millisecond with the same
    // size must not pass for unchanged.
    qint64 modified = 0;
    // A fast 64-bit hash of the content, 0 when only the metadata was taken: it tells a change
    // apart, it guards against no attacker.
    quint64 digest = 0;

    bool operator==(const FileStamp&) const = default;
    // The same file as far as the file system tells, content unread.
    bool sameMetadata(const FileStamp& other) const {
        return exists == other.exists && size == other.size && modified == other.modified;
    }
};
// The digest of a stamp, taken in pieces of any size: the same bytes give the same value however
// they are cut, so a file can be compared while it is read a piece at a time.
class ContentDigest {
public:
    static constexpr qint64 Piece = 1 << 16;
    void add(const char* data, qint64 size);
    quint64 value() const;

private:
    QByteArray m_pending; // the start of a piece cut short
    quint64 m_value = 0x4b617a756e61;
};
// The stamp of `bytes` as read from `path` (size and time from the file system).
FileStamp stampOf(const QString& path, const QByteArray& bytes);
// Reads the file to stamp it; a missing file has the empty stamp.
FileStamp stampFile(const QString& path);
// Size and time only, without reading: the cheap look at whether a file changed. A folder or
// another node in the file's place counts as there.
FileStamp fileMetadata(const QString& path);

// One file of a save: its new content, or nothing to remove it. With `expected`, the file must
// still be as it was read; otherwise the whole save is refused.
// New content made a piece at a time, for a file too large to be held whole beside the data it
// is made from: each call appends the next piece to `out`, false once there is none left.
using ContentPieces = std::function<bool(QByteArray& out)>;

struct FileChange {
    // Keep: the file stays as it is, but belongs to the unit: it must still be as read, and it
    // goes to the backup generation with the others.
    enum Kind { Write, Keep };
    QString path;
    std::optional<QByteArray> content;
    std::optional<FileStamp> expected;
    Kind kind = Write;
    // Instead of `content`: the new content in pieces, made afresh by each call (the save may
    // compare it with the file first, then write it).
    std::function<ContentPieces()> makePieces = {};
};

enum class SaveResult {
    Saved,
    Unchanged,     // every file already held its new content: nothing written, no backup
    ChangedOnDisk, // a file differs from what was read: nothing written
    Failed,        // nothing changed; or, rarely, a rename failed and the next start finishes it
};

struct SaveOutcome {
    SaveResult result = SaveResult::Failed;
    QString error;                  // why it failed, for the player (Japanese)
    QString changedFile;            // the file name for ChangedOnDisk
    bool backupFailed = false;      // Failed because no backup could be made and none was waived
    std::vector<FileStamp> written; // the stamp of every file after the save, in order
};

// Replaces any number of files together, all in one folder: after a kill at any moment, the next
// start (recoverInterruptedSave) finds either every old file or every new one. A journal naming
// the files (by their names in the folder, so a moved folder recovers the same way) is put down
// first; each new content is then written and synced beside its file with the suffix
// TemporarySuffix; the files as they were go to backup/ (with their partners, see
// DataFileGroups); the journal is marked committed, from which point the save will be
// completed; the files are put in place and the journal removed.
//
// A file is replaced where it really is (through every symbolic link), keeps its permissions and,
// where the system permits, its owner and group. A file with several hard links is rewritten in
// place from its synced new content, so every name keeps seeing it. A file or folder whose
// permission bits allow no writing is not written: the save fails and says why.
SaveOutcome saveTogether(const std::vector<FileChange>& changes);
// One file the same way.
SaveResult saveFile(const QString& path, const QByteArray& content, QString* error = nullptr);

// The program's own temporaries carry this suffix and nothing else does; only those a journal
// names are ever removed.
inline const QString TemporarySuffix = QStringLiteral(".kazuna-new");
inline const QString SaveJournalName = QStringLiteral("kazuna-save.journal");

// The folder's data files, in the groups that belong together: a save of any of them backs up
// the whole group, so every backup generation can be put back whole. A journal names nothing
// else.
inline const QList<QStringList> DataFileGroups = {
    {QStringLiteral("OldData.dat"), QStringLiteral("HitData2.dat")},
    {QStringLiteral("MyData.txt"), QStringLiteral("MyData2.txt"), QStringLiteral("Wins.txt")},
};
bool isDataFileName(const QString& name);

// When a backup cannot be made the save stops, unless this asks the player and they say go on.
// Without one (command-line jobs) such a save is refused. `reason` says what failed.
void setBackupFailureHandler(std::function<bool(const QString& reason)> goOn);

// Completes a save whose journal was committed, or throws away the new contents of one that
// stopped before. Run before the folder's files are read, with the folder held.
struct Recovery {
    bool completed = false;     // a save was finished
    bool rolledBack = false;    // a save that stopped before its commit was undone
    int removedTemporaries = 0; // half-written files thrown away
    QString problem;            // a journal that was not obeyed, and why (Japanese)
};
Recovery recoverInterruptedSave(const QString& folder);

// The steps of a save, for tests that stop a save half-way.
enum class SaveStep {
    JournalPrepared,
    NewContentWritten,
    BackedUp,
    JournalWritten,
    FileReplaced,
    JournalRemoved
};
void setSaveStepHook(std::function<void(SaveStep step, int file)> hook);

inline const QString BackupFolderName = QStringLiteral("backup");
inline constexpr int BackupGenerations = 5;

// One generation of backups: the files as they were just before one save.
struct BackupGeneration {
    QString folder; // the generation's own folder inside backup/
    QDateTime when; // local time of the save that replaced them, as the clock said then
    QStringList files;
    // The order of the saves, whatever the clock said; 0 for generations made before the
    // numbering (older than any numbered one).
    qint64 sequence = 0;
};
// The generations holding any of `names`, newest (highest sequence) first.
QList<BackupGeneration> backupGenerations(const QString& dataFolder, const QStringList& names);

// Whether the permission bits of a file or folder allow writing it. Unlike a write attempt this
// also holds for the administrator, who may write anything: a file marked read-only is left so.
bool permitsWriting(const QString& path);

} // namespace kazuna
