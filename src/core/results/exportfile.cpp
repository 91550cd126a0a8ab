/*
 * Writes export bytes to a path the user chose, and refuses any target that resolves to one of the
 * data folder's files or to anything inside its backups. writeExport picks the route. "-" and
 * existing non-regular entries go to writeStream, which writes in place through one descriptor.
 * Everything else goes to replaceFile, which writes a temporary file in the target's folder, syncs
 * it and renames it over the landing path. landing follows links, so the refusal check and the
 * rename both act on what the path really points at. Every failure becomes an ExportWrite whose
 * message names the target and the system error.
 */
#include "core/results/exportfile.h"

#include "core/common/folderlock.h"
#include "core/common/safesave.h"
#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"
#include "core/purchases/purchasefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kazuna {

namespace {

// The names isDataFile compares the target against; FolderLockName is among them, so an export
// cannot land on the lock file either.
QStringList dataFileNames() {
    return {DrawFileName,       PrizeFileName,      CardFileName,  ResultFileName,
            DrawImportFileName, CardImportFileName, FolderLockName};
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// True only when both paths can be stat'ed and share device and inode, so two hard-linked names of
// one file match; a stat failure on either side gives false.
bool sameNode(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Where a write to `path` would land: through a link, to what it points at.
QString landing(const QString& path) {
    // An existing path is resolved whole by canonicalFilePath, links included. A missing file has
    // no canonical path, so only its folder is canonicalised, after following a dangling link to
    // its target; if that folder is missing too, the unresolved target is returned as it is.
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QString folder = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? target : QDir(folder).filePath(QFileInfo(target).fileName());
}

// A data folder that cannot be resolved gives false for every path. Backups are matched by prefix
// with a trailing slash, so a sibling whose name merely begins with the backup folder's name is
// not caught.
bool isDataFile(const QString& path, const QString& dataFolder) {
    const QString folder = QFileInfo(dataFolder).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    const QString where = landing(path);
    if (where.startsWith(QDir(folder).filePath(BackupFolderName) + u'/'))
        return true;
    for (const QString& name : dataFileNames()) {
        const QString file = QDir(folder).filePath(name);
        // The same file under another name (a hard link) is the same file.
        if (where == file || sameNode(path, file))
            return true;
    }
    return false;
}

// Loops because write may take fewer bytes than asked, and EINTR retries the same call. A
// zero-byte write would otherwise spin forever, so it is reported as ENOSPC.
bool writeAll(int fd, const QByteArray& bytes, int* error) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

ExportWrite failed(const QString& path, int error) {
    return {ExportWrite::Failed,
            QStringLiteral("「%1」に書き込めませんでした：%2。").arg(path, systemError(error))};
}

// A pipe, a device or standard output: written in place, never replaced.
ExportWrite writeStream(const QString& path, const QByteArray& bytes) {
    // Standard output is written through the process's own descriptor and never closed. O_NOCTTY
    // keeps an opened terminal device from becoming the controlling terminal.
    const bool standardOutput = path == QLatin1String("-");
    const int fd = standardOutput
                       ? STDOUT_FILENO
                       : ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY);
    if (fd < 0)
        return failed(path, errno);
    int error = 0;
    const bool ok = writeAll(fd, bytes, &error);
    // A close error is reported only when every write succeeded; otherwise the write's own saved
    // error is the one named.
    if (!standardOutput && ::close(fd) != 0 && ok)
        return failed(path, errno);
    if (!ok)
        return failed(standardOutput ? QStringLiteral("標準出力") : path, error);
    return {ExportWrite::Written, {}};
}

// A regular file or a new name: a synced copy beside it renamed over it.
ExportWrite replaceFile(const QString& path, const QByteArray& bytes) {
    // Works on the landing path, so a symlink's target is replaced while the link stays a link.
    // The temporary sits in the same folder, so the rename stays within one filesystem.
    const QString real = landing(path);
    const QFileInfo info(real);
    QByteArray temporary = QFile::encodeName(
        QDir(info.absolutePath())
            .filePath(QStringLiteral(".%1.kazuna-export-XXXXXX").arg(info.fileName())));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return failed(path, errno);
    // mkstemp creates the file with mode 0600, so the file gets the old file's permission bits, or
    // for a new name 0666 less the umask. umask can only be read by setting it, hence the
    // immediate restore.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(real).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int error = 0;
    bool ok = ::fchmod(fd, mode) == 0 || (error = errno, false);
    // A full disk may only show when the data reach it: at the sync or at the close.
    ok = ok && writeAll(fd, bytes, &error);
    ok = ok && (::fsync(fd) == 0 || (error = errno, false));
    // close runs even after an earlier failure, so the descriptor is not leaked; its errno is kept
    // only when no earlier error was recorded.
    ok = (::close(fd) == 0 || (error = error ? error : errno, false)) && ok;
    ok = ok && (::rename(temporary.constData(), QFile::encodeName(real).constData()) == 0 ||
                (error = errno, false));
    // On any failure the temporary is removed and the target is left untouched.
    if (!ok) {
        ::unlink(temporary.constData());
        return failed(path, error);
    }
    // Syncing the folder makes the rename itself durable; a failure here is ignored because the
    // new file is already in place.
    const int folder =
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {ExportWrite::Written, {}};
}

} // namespace

// "-" is handled before the empty-name and data-file checks because it names no file. The
// data-file check runs before the folder and stream checks, so any name landing on a data file is
// refused, whatever kind of entry it is.
ExportWrite writeExport(const QString& path, const QByteArray& bytes, const QString& dataFolder) {
    if (path == QLatin1String("-"))
        return writeStream(path, bytes);
    if (path.isEmpty())
        return {ExportWrite::Refused, QStringLiteral("書き出すファイルの名前がありません。")};
    if (isDataFile(path, dataFolder))
        return {ExportWrite::Refused,
                QStringLiteral("「%1」はデータフォルダのファイルです。書き出し先にはできません。")
                    .arg(path)};
    const QFileInfo info(path);
    if (info.isDir())
        return {ExportWrite::Refused,
                QStringLiteral("「%1」はフォルダです。書き出すファイルの名前を指定してください。")
                    .arg(path)};
    // Only an existing non-regular entry is streamed; a missing name falls through to replaceFile,
    // which creates it.
    if (info.exists() && !info.isFile())
        return writeStream(path, bytes);
    return replaceFile(path, bytes);
}

} // namespace kazuna
