#include "core/common/folderlock.h"

#include "core/common/safesave.h"

#include <QDir>
#include <QLockFile>

namespace kazuna {

FolderLock::FolderLock(const QString& folder)
    : m_folder(folder), m_lock(std::make_unique<QLockFile>(QDir(folder).filePath(FolderLockName))) {
    // Only a program that is gone leaves its lock behind: a live one is never timed out, however
    // long it runs.
    m_lock->setStaleLockTime(0);
}

FolderLock::~FolderLock() = default;

bool FolderLock::take() {
    if (m_lock->isLocked())
        return true;
    if (!m_lock->tryLock(0))
        return false;
    recoverInterruptedSave(m_folder);
    return true;
}

bool FolderLock::held() const {
    return m_lock->isLocked();
}

QString FolderLock::inUseText(const QString& folder) {
    return QStringLiteral("このデータフォルダーは別のKazunaが使用中です。\n%1")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace kazuna
