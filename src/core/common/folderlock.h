#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace kazuna {

// Holds a data folder for one program at a time, from start to end. A lock left by a program
// that is no longer running is taken over. Taking the folder also completes or rolls back a
// save that a previous program could not finish, before anything reads the files.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another program holds the folder; nothing in it has then been touched but the
    // lock's own file was looked at.
    bool take();
    bool held() const;
    const QString& folder() const { return m_folder; }

    // What the program says when the folder is held by another.
    static QString inUseText(const QString& folder);

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
};

inline const QString FolderLockName = QStringLiteral("kazuna.lock");

} // namespace kazuna
