#pragma once

// The pieces the safe save is made of, shared by its files (safesave.cpp: the save itself;
// filewrites.cpp: writing, renaming and following links; backupgenerations.cpp: the backup
// folder; savejournal.cpp: the journal and finishing or undoing an interrupted save). Not for use
// outside them: everything else goes through safesave.h.

#include "core/common/safesave.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace kazuna::saving {

// The journal's two states: new contents written beside the files, or committed to.
inline const QByteArray Prepared = "prepare";
inline const QByteArray Committed = "commit";

// Tells the test hook that a save reached `step` (for file `file`).
void reached(SaveStep step, int file = 0);

// Files
QByteArray native(const QString& path);
bool syncFolder(const QString& folder);
QString systemError();
bool writeSynced(const QString& path, const QByteArray& content, const QString& like,
                 QString* error);
// Writes content made in pieces as writeSynced writes a whole one; `digest` is its stamp's.
bool writePiecesSynced(const QString& path, const ContentPieces& pieces, const QString& like,
                       quint64* digest, QString* error);
bool writeUnsynced(const QString& path, const QByteArray& content, QString* error);
bool overwriteInPlace(const QString& path, const QByteArray& content);
bool replace(const QString& from, const QString& to);
std::optional<QString> realPath(const QString& path);
qint64 linkCount(const QString& path);
bool sameFile(const struct stat& a, const QString& path);

// What a save does to one data file, as the journal names it.
struct Entry {
    enum Kind { Put, InPlace, Remove };

    QString name;      // the file's name in the data folder: what the journal holds
    QString path;      // the file itself (every link resolved)
    QString temporary; // its new content, beside it
    Kind kind = Put;
};

// Backups
struct GenerationName {
    qint64 sequence = 0;
    QDateTime when;
};
QList<std::pair<QString, GenerationName>> generationsNewestFirst(const QDir& backups);
void pruneBackups(QDir backups);
QString backUp(const QString& folder, const QStringList& files, const QStringList& going,
               QString* generationPath);
void dropGeneration(const QString& generationPath);
void unlinkLiveBackups(const QString& folder, const std::vector<Entry>& entries);

// The journal
QByteArray journalText(const QByteArray& state, const std::vector<Entry>& entries);
bool putJournal(const QString& folder, const QByteArray& text, bool durable, QString* error);
void dropJournal(const QString& folder);
bool complete(const std::vector<Entry>& entries);
int discard(const std::vector<Entry>& entries);

} // namespace kazuna::saving
