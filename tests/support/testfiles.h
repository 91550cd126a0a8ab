#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace kazuna::test {

// The header row of the public results layout, without its line end.
inline const QByteArray ResultsHeader =
    "開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字,BONUS数字,1等口数,2等口数,"
    "3等口数,4等口数,5等口数,1等賞金,2等賞金,3等賞金,4等賞金,5等賞金,キャリーオーバー";
// The same layout with the numbers only: its rows have nine fields.
inline const QByteArray NumbersHeader =
    "開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字,BONUS数字";

// A file's bytes, "<missing>" when there is no such file: a comparison then names the absence.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes a fixture file whole; a failed write fails the running test.
inline void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("cannot write %1").arg(path)), __FILE__, __LINE__);
}

} // namespace kazuna::test
