#pragma once

#include "core/common/safesave.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kazuna {

// The data files backups are kept of: draws and prizes, cards and results and the wins file.
QStringList backedUpDataFiles();
// The generations of backup/ holding any data file, newest first.
QList<BackupGeneration> dataBackups(const QString& dataFolder);

// "2026/12/13 04:53:12" and the files, for the list to choose from.
QString generationCaption(const BackupGeneration& generation);

struct RestoreOutcome {
    bool restored = false;
    QStringList files; // what was put back
    QString message;   // for the player, success or not
};

// Puts the files of one generation back into the data folder as one unit. The files it replaces
// (with their partners: cards with results, draws with prizes) become a new generation first, so
// a restore can itself be undone. Refused, with nothing written, when the generation holds cards
// without their results or the other way round (the two go line by line together), or when a file
// in it would not pass the data check. The caller holds the folder.
RestoreOutcome restoreBackup(const QString& dataFolder, const BackupGeneration& generation);

} // namespace kazuna
