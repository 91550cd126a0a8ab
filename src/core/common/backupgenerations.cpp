// The backup folder: a generation per save, the oldest pruned, the generations listed.
#include "core/common/safesaveparts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace kazuna {

namespace saving {

// Generations are named "<sequence>_<time>": the sequence orders them, the time is for the
// player. Names of the earlier form ("<time>", optionally "-n") sort before every numbered one.
std::optional<GenerationName> parseGenerationName(const QString& name) {
    static const QRegularExpression form(
        QStringLiteral("^(?:(\\d{1,15})_)?(\\d{8}-\\d{6}-\\d{3})(?:-\\d+)?$"));
    const QRegularExpressionMatch m = form.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    GenerationName g;
    g.sequence = m.captured(1).toLongLong();
    g.when = QDateTime::fromString(m.captured(2), QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    if (!g.when.isValid())
        return std::nullopt;
    return g;
}

// The generation folders of backup/, newest first: by sequence, then (for the unnumbered ones)
// by name.
QList<std::pair<QString, GenerationName>> generationsNewestFirst(const QDir& backups) {
    QList<std::pair<QString, GenerationName>> list;
    for (const QString& name : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (const auto g = parseGenerationName(name))
            list.append({name, *g});
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.second.sequence != b.second.sequence ? a.second.sequence > b.second.sequence
                                                      : a.first > b.first;
    });
    return list;
}

// Keeps the newest BackupGenerations copies of every file; a generation left empty goes.
void pruneBackups(QDir backups) {
    QHash<QString, int> seen;
    for (const auto& [name, g] : generationsNewestFirst(backups)) {
        QDir generation(backups.filePath(name));
        for (const QString& file : generation.entryList(QDir::Files | QDir::Hidden)) {
            if (++seen[file] > BackupGenerations)
                generation.remove(file);
        }
        if (generation.isEmpty())
            backups.rmdir(name);
    }
}

// The files as they are now (each read through its links) go to a new generation in backup/,
// named `generationPath`. A file the save replaces by a rename or removes (`going`) is hard-linked
// there: once the save holds, its old content has no other name, so nothing can reach into the
// backup through it, and nothing is copied. Every other file (kept as it is, or written in place)
// is copied, so that a later change to it never reaches the backup. Before the commit the links
// still share the live files; abandoning the save removes the generation again (see
// dropGeneration), and so does the next start after a power cut (see unlinkLiveBackups). Returns
// why it failed, or an empty text.
QString backUp(const QString& folder, const QStringList& files, const QStringList& going,
               QString* generationPath) {
    const QDir dir(folder);
    const QString backups = dir.filePath(BackupFolderName);
    if (!QFileInfo(backups).isDir() && !dir.mkdir(BackupFolderName))
        return QFileInfo::exists(backups)
                   ? QStringLiteral("「%1」がフォルダーではありません。").arg(BackupFolderName)
                   : QStringLiteral("フォルダー「%1」を作れません。").arg(BackupFolderName);
    const QDir backupDir(backups);
    qint64 sequence = 0;
    for (const auto& [name, g] : generationsNewestFirst(backupDir)) {
        sequence = g.sequence;
        break;
    }
    const QString name =
        QStringLiteral("%1_%2")
            .arg(sequence + 1, 6, 10, QLatin1Char('0'))
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    if (!backupDir.mkdir(name))
        return QStringLiteral("フォルダー「%1/%2」を作れません。").arg(BackupFolderName, name);
    QDir generation(backupDir.filePath(name));
    *generationPath = generation.path();
    for (const QString& path : files) {
        const auto real = realPath(path);
        if (!real || !QFileInfo(*real).isFile())
            continue;
        const QString fileName = QFileInfo(path).fileName();
        const QString target = generation.filePath(fileName);
        // A link fails across file systems (a data file linked from elsewhere): then a copy.
        const bool linked = going.contains(path) &&
                            ::link(native(*real).constData(), native(target).constData()) == 0;
        if (!linked && !QFile::copy(*real, target)) {
            generation.removeRecursively();
            generationPath->clear();
            return QStringLiteral("「%1」をバックアップにコピーできません。").arg(fileName);
        }
    }
    return {};
}

// A generation made for a save that does not go ahead: its links must not stay beside the live
// files (a second name would make the next save write the file in place, into the backup).
void dropGeneration(const QString& generationPath) {
    if (!generationPath.isEmpty())
        QDir(generationPath).removeRecursively();
}

// After a save stopped before its commit: a backup that is the very file still in use (linked
// by that save) is no backup; it goes, and so does a generation left empty.
void unlinkLiveBackups(const QString& folder, const std::vector<Entry>& entries) {
    QDir backups(QDir(folder).filePath(BackupFolderName));
    if (!backups.exists())
        return;
    for (const auto& [name, g] : generationsNewestFirst(backups)) {
        QDir generation(backups.filePath(name));
        for (const Entry& e : entries) {
            struct stat live {};
            if (::stat(native(e.path).constData(), &live) != 0 || live.st_nlink < 2)
                continue;
            const QString backup = generation.filePath(e.name);
            if (sameFile(live, backup))
                generation.remove(e.name);
        }
        if (generation.isEmpty())
            backups.rmdir(name);
    }
}

} // namespace saving

using namespace saving;

QList<BackupGeneration> backupGenerations(const QString& dataFolder, const QStringList& names) {
    QList<BackupGeneration> list;
    const QDir backups(QDir(dataFolder).filePath(BackupFolderName));
    for (const auto& [name, parsed] : generationsNewestFirst(backups)) {
        BackupGeneration g;
        g.folder = backups.filePath(name);
        g.when = parsed.when;
        g.sequence = parsed.sequence;
        const QStringList present = QDir(g.folder).entryList(QDir::Files);
        for (const QString& n : names)
            if (present.contains(n))
                g.files << n;
        if (!g.files.isEmpty())
            list << g;
    }
    return list;
}

} // namespace kazuna
