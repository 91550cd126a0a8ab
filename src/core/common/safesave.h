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
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0; // milliseconds since the epoch
    // A fast 64-bit hash of the content: it tells a change apart, it guards against no attacker.
    quint64 digest = 0;

    bool operator==(const FileStamp&) const = default;
};
// The stamp of `bytes` as read from `path` (size and time from the file system).
FileStamp stampOf(const QString& path, const QByteArray& bytes);
// Reads the file to stamp it; a missing file has the empty stamp.
FileStamp stampFile(const QString& path);

// One file of a save: its new content, or nothing to remove it. With `expected`, the file must
// still be as it was read; otherwise the whole save is refused.
struct FileChange {
    // Keep: the file stays as it is, but belongs to the unit: it must still be as read, and it
    // goes to the backup generation with the others.
    enum Kind { Write, Keep };
    QString path;
    std::optional<QByteArray> content;
    std::optional<FileStamp> expected;
    Kind kind = Write;
};

enum class SaveResult {
    Saved,
    Unchanged,     // every file already held its new content: nothing written, no backup
    ChangedOnDisk, // a file differs from what was read: nothing written
    Failed,        // nothing changed; or, rarely, a rename failed and the next start finishes it
};

struct SaveOutcome {
    SaveResult result = SaveResult::Failed;
    QString error;                  // the system's reason for Failed
    QString changedFile;            // the file name for ChangedOnDisk
    std::vector<FileStamp> written; // the stamp of every file after the save, in order
};

// Replaces the files together, all in one folder: after a kill at any moment, the next start
// (recoverInterruptedSave) finds either every old file or every new one. Each new content is
// written and synced beside its file first; a journal naming them is then put down, which is
// the point from which the save will be completed; the files are renamed into place and the
// journal removed. The files as they were go to the backups first.
SaveOutcome saveTogether(const std::vector<FileChange>& changes);
// One file the same way.
SaveResult saveFile(const QString& path, const QByteArray& content, QString* error = nullptr);

// Completes a save whose journal was put down, or throws away the new contents of one that
// stopped before; removes what is left of our own interrupted saves. Run before the folder's
// files are read, with the folder held.
struct Recovery {
    bool completed = false;     // a save was finished
    int removedTemporaries = 0; // half-written files thrown away
};
Recovery recoverInterruptedSave(const QString& folder);

// The steps of a save, for tests that stop a save half-way.
enum class SaveStep { NewContentWritten, BackedUp, JournalWritten, FileReplaced, JournalRemoved };
void setSaveStepHook(std::function<void(SaveStep step, int file)> hook);

inline const QString BackupFolderName = QStringLiteral("backup");
inline constexpr int BackupGenerations = 5;

// One generation of backups: the files as they were just before one save.
struct BackupGeneration {
    QString folder; // the generation's own folder inside backup/
    QDateTime when; // local time of the save that replaced them
    QStringList files;
};
// The generations holding any of `names`, newest first.
QList<BackupGeneration> backupGenerations(const QString& dataFolder, const QStringList& names);

} // namespace kazuna
