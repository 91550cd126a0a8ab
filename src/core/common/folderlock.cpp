#include "core/common/folderlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kazuna {

namespace {

// Whether a running program holds the lock file. A program holding a QLockFile keeps it open
// with a lock of the system on it; a file nobody has open under such a lock (an empty one left
// by a power cut, one with garbage, one we may not even read) has no live holder.
bool heldByRunningProgram(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

QString failedText(const QString& reason, const QString& folder) {
    return QStringLiteral("データフォルダーを使えません。%1\n%2")
        .arg(reason, QDir::toNativeSeparators(folder));
}

} // namespace

FolderLock::FolderLock(const QString& folder)
    : m_folder(folder), m_lock(std::make_unique<QLockFile>(QDir(folder).filePath(FolderLockName))) {
    // Only a program that is gone leaves its lock behind: a live one is never timed out, however
    // long it runs.
    m_lock->setStaleLockTime(0);
}

FolderLock::~FolderLock() = default;

FolderLock::Outcome FolderLock::take() {
    Outcome out;
    if (m_lock->isLocked()) {
        out.state = State::Held;
        return out;
    }
    if (!QFileInfo(m_folder).isDir()) {
        out.message = failedText(QStringLiteral("フォルダーがありません。"), m_folder);
        return out;
    }
    const QString path = QDir(m_folder).filePath(FolderLockName);
    const QFileInfo lockInfo(path);
    if (lockInfo.isSymLink() || (lockInfo.exists() && !lockInfo.isFile())) {
        out.message = failedText(
            QStringLiteral("「%1」が通常のファイルではありません。").arg(FolderLockName), m_folder);
        return out;
    }
    // A CD, a backup copy, a folder of another user: looking at the files needs no lock, and no
    // save will be made.
    if (!permitsWriting(m_folder)) {
        out.state = State::ReadOnly;
        out.message = QStringLiteral("このデータフォルダーには書き込めないため、表示のみです。"
                                     "変更は保存されません。");
        return out;
    }
    const bool leftBehind = lockInfo.exists();
    bool locked = m_lock->tryLock(0);
    if (!locked && m_lock->error() == QLockFile::LockFailedError) {
        if (heldByRunningProgram(path)) {
            out.state = State::InUse;
            out.message = inUseText(m_folder);
            return out;
        }
        QFile::remove(path);
        locked = m_lock->tryLock(0);
    }
    if (!locked) {
        QString reason;
        if (m_lock->error() == QLockFile::PermissionError)
            reason =
                QStringLiteral("ロックファイル「%1」を作る権限がありません。").arg(FolderLockName);
        else if (QStorageInfo(m_folder).bytesAvailable() == 0)
            reason = QStringLiteral("ディスクがいっぱいです。");
        else
            reason = QStringLiteral("ロックファイル「%1」を作れません。").arg(FolderLockName);
        out.message = failedText(reason, m_folder);
        return out;
    }
    out.recovery = recoverInterruptedSave(m_folder);
    out.state = leftBehind ? State::TakenOver : State::Held;
    if (leftBehind)
        out.message = QStringLiteral("前回のKazunaが残したロック「%1」を引き継ぎました。")
                          .arg(FolderLockName);
    return out;
}

bool FolderLock::held() const {
    return m_lock->isLocked();
}

QString FolderLock::inUseText(const QString& folder) {
    return QStringLiteral("このデータフォルダーは別のKazunaが使用中です。\n%1")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace kazuna
