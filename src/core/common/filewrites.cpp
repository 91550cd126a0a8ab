// Writing, renaming and following links for the safe save.
#include "core/common/safesaveparts.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kazuna::saving {

namespace {
// More links in a row than any real setup has: a loop.
constexpr int MostLinks = 40;
} // namespace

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

// The same file (device and inode) as the one at `path`.
bool sameFile(const struct stat& a, const QString& path) {
    struct stat b {};
    return ::stat(native(path).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace kazuna::saving
