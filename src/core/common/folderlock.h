#pragma once

#include "core/common/safesave.h"

#include <QString>

#include <memory>

class QLockFile;

namespace kazuna {

// Holds a data folder for one program at a time, from start to end. A lock that no running
// program holds (left by a crash or a power cut, even empty or unreadable) is taken over. Taking
// the folder also completes or rolls back a save that a previous program could not finish,
// before anything reads the files.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class State {
        Held,      // ours
        TakenOver, // ours, after a lock no running program held
        ReadOnly,  // not held: the folder cannot be written, so it can only be read
        InUse,     // another running program holds it: nothing in it was touched
        Failed,    // the lock could not be taken for another reason
    };
    struct Outcome {
        State state = State::Failed;
        QString message;   // for the player: why not, or what was taken over (Japanese)
        Recovery recovery; // what taking the folder finished or undid
    };
    Outcome take();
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
