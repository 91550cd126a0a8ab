#pragma once

#include <QByteArray>
#include <QString>

namespace kazuna {

struct ExportWrite {
    enum Status { Written, Refused, Failed } status = Failed;
    QString error; // one line for the user, naming the target
    bool ok() const { return status == Written; }
};

// Writes an export without ever hurting the data. Refused: a file of the data folder
// `dataFolder` (found by what the target really is, so a link or a relative name to one is
// refused as well), anything inside its backups, or a folder. "-" is standard output; a FIFO or a
// device is written as a stream and stays what it is. A regular file or a new name is replaced
// whole by a copy written and synced beside it: a failed write (a full disk) leaves the old file
// or none, never a part, and is reported as Failed.
ExportWrite writeExport(const QString& path, const QByteArray& bytes, const QString& dataFolder);

} // namespace kazuna
