#include "core/datafolder/backuprestore.h"

#include "core/datafolder/folderverify.h"
#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"
#include "core/purchases/purchasefiles.h"
#include "core/purchases/winrecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kazuna {

namespace {

struct Pair {
    QString first;
    QString second;
    bool lineByLine; // the second file's lines belong to the first's, one to one
};

QList<Pair> pairs() {
    // The wins file names cards by their keys, not their lines: it belongs with the cards, but
    // either may be put back without the other.
    return {{CardFileName, ResultFileName, true},
            {DrawFileName, PrizeFileName, false},
            {CardFileName, WinFileName, false}};
}

QString quoted(const QStringList& files) {
    return QStringLiteral("「") + files.join(QStringLiteral("」「")) + QStringLiteral("」");
}

RestoreOutcome refused(const QString& message) {
    RestoreOutcome out;
    out.message = message;
    return out;
}

} // namespace

QStringList backedUpDataFiles() {
    return {DrawFileName, PrizeFileName, CardFileName, ResultFileName, WinFileName};
}

QList<BackupGeneration> dataBackups(const QString& dataFolder) {
    return backupGenerations(dataFolder, backedUpDataFiles());
}

QString generationCaption(const BackupGeneration& generation) {
    return generation.when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QStringLiteral("　") +
           generation.files.join(QStringLiteral("、"));
}

RestoreOutcome restoreBackup(const QString& dataFolder, const BackupGeneration& generation) {
    const QDir from(generation.folder);
    QStringList files;
    for (const QString& name : backedUpDataFiles())
        if (QFileInfo::exists(from.filePath(name)))
            files << name;
    if (files.isEmpty())
        return refused(QStringLiteral("このバックアップのファイルが見つかりません。"));

    for (const Pair& p : pairs()) {
        if (!p.lineByLine || files.contains(p.first) == files.contains(p.second))
            continue;
        const bool hasFirst = files.contains(p.first);
        return refused(
            QStringLiteral("このバックアップには「%1」があって「%2」がないため、元に戻せません。"
                           "2つのファイルは組で使われます。")
                .arg(hasFirst ? p.first : p.second, hasFirst ? p.second : p.first));
    }

    // The same check as the menu's data check: what the windows could not use is not put back.
    const QStringList problems = verifyDataFolder(generation.folder);
    if (!problems.isEmpty()) {
        constexpr int Shown = 5;
        QString list = problems.mid(0, Shown).join(QLatin1Char('\n'));
        if (problems.size() > Shown)
            list += QStringLiteral("\nほか%1件").arg(problems.size() - Shown);
        return refused(
            QStringLiteral("このバックアップのファイルには次の問題があるため、元に戻せません。\n") +
            list);
    }

    std::vector<FileChange> changes;
    const QDir to(dataFolder);
    for (const QString& name : files) {
        QFile file(from.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return refused(QStringLiteral("「%1」をバックアップから読み込めませんでした。（%2）")
                               .arg(name, file.errorString()));
        changes.push_back({to.filePath(name), file.readAll(), std::nullopt});
    }
    // A partner left as it is still goes into the new generation with the file it belongs to,
    // so that the state before the restore can be brought back whole.
    for (const Pair& p : pairs()) {
        for (const auto& [present, partner] : {std::pair{p.first, p.second}, {p.second, p.first}}) {
            const QString path = to.filePath(partner);
            if (files.contains(present) && !files.contains(partner) && QFileInfo(path).isFile())
                changes.push_back({path, std::nullopt, stampFile(path), FileChange::Keep});
        }
    }

    const SaveOutcome saved = saveTogether(changes);
    RestoreOutcome out;
    out.files = files;
    switch (saved.result) {
    case SaveResult::Saved:
        out.restored = true;
        out.message = QStringLiteral("%1 のバックアップから%2を元に戻しました。\n"
                                     "元に戻す前のファイルもバックアップに残してあります。")
                          .arg(generation.when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                               quoted(files));
        break;
    case SaveResult::Unchanged:
        out.message = QStringLiteral("今のファイルはこのバックアップと同じです。");
        break;
    case SaveResult::ChangedOnDisk:
    case SaveResult::Failed:
        out.message =
            QStringLiteral("元に戻せませんでした。ファイルは元のままです。（%1）").arg(saved.error);
        break;
    }
    return out;
}

} // namespace kazuna
