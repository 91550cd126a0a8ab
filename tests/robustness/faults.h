#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kazuna::test {

// How the file stands on disk when the program meets it.
enum class Place {
    Bytes,      // a file with the row's bytes
    Folder,     // a folder of that name
    Unreadable, // the row's bytes, without read permission (see OrdinaryUser)
};

// What goes wrong while the program writes.
enum class Fault {
    None,
    ReadOnlyFolder, // no new file can be made in the folder
    FullDisk,       // the disk takes only the first bytes of a file
};

// Lets file permissions bind this thread as they bind any user while it lives. Tests run as
// root, whose privilege to pass over permissions would hide an unreadable file or a read-only
// folder; the privilege is only laid aside from the effective set, so it comes back afterwards.
class OrdinaryUser {
public:
    OrdinaryUser() {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_ok = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~OrdinaryUser() {
        if (m_ok)
            syscall(SYS_capset, &m_header, m_saved);
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when the privilege could not be laid aside; permissions then may not bind.
    bool ok() const { return m_ok || geteuid() != 0; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
};

// Puts `bytes` at `path` as `place` says. An unreadable file binds only under OrdinaryUser.
inline bool placeFile(const QString& path, Place place, const QByteArray& bytes) {
    if (place == Place::Folder)
        return QDir().mkpath(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    if (place == Place::Unreadable)
        return f.setPermissions(QFileDevice::WriteOwner);
    return true;
}

// A folder that takes no new file, and lets none of its files be replaced or removed, while
// this lives.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(QFile::encodeName(folder)) {
        struct stat st {};
        ::stat(m_folder.constData(), &st);
        m_mode = st.st_mode & 07777;
        ::chmod(m_folder.constData(), 0555);
    }
    ~ReadOnlyFolder() { ::chmod(m_folder.constData(), m_mode); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QByteArray m_folder;
    mode_t m_mode = 0700;
    OrdinaryUser m_user;
};

// Everything in `folder` besides `expected`: a leftover temporary file shows up here.
inline QStringList strayEntries(const QString& folder, const QStringList& expected) {
    QStringList stray;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                      QDir::Hidden | QDir::System))
        if (!expected.contains(name) && name != QLatin1String("backup"))
            stray.append(name);
    // The copies kept of earlier versions are the files themselves, nothing half-written.
    const QDir backups(QDir(folder).filePath(QStringLiteral("backup")));
    for (const QString& generation : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& name :
             QDir(backups.filePath(generation))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!expected.contains(name))
                stray.append(QStringLiteral("backup/%1/%2").arg(generation, name));
    return stray;
}

// The bytes at `path`, or "<folder>" where a folder stands. For the checks at the end of a row:
// a file left unreadable is made readable first.
inline QByteArray contentAt(const QString& path) {
    if (QFileInfo(path).isDir())
        return "<folder>";
    QFile f(path);
    if (f.exists())
        f.setPermissions(f.permissions() | QFileDevice::ReadOwner);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Bytes no text file of ours holds.
inline QByteArray binaryGarbage() {
    return QByteArray("\x00\x13\x88garbage\x01\xfe\x80\x00", 14);
}

// One line of 1 MB of digits.
inline QByteArray megabyteLine() {
    return QByteArray(1 << 20, '7') + "\r\n";
}

} // namespace kazuna::test
