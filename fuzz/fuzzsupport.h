#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace kazuna::fuzz {

// Stops the run when a property of the code under test does not hold: libFuzzer keeps the input.
inline void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property does not hold: %s\n", property);
        std::abort();
    }
}

// A folder for the files one input becomes, in memory where the system offers it.
inline const QTemporaryDir& scratch() {
    static const QTemporaryDir dir(
        QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/kazuna-fuzz-XXXXXX")
            : QDir::temp().filePath(QStringLiteral("kazuna-fuzz-XXXXXX")));
    return dir;
}

inline QString scratchPath(const QString& name) {
    return QDir(scratch().path()).filePath(name);
}

// A fresh empty subfolder of the scratch folder.
inline QString freshFolder(const QString& name) {
    QDir dir(scratchPath(name));
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

inline void writeBytes(const QString& path, QByteArrayView bytes) {
    QFile f(path);
    require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file opens");
    require(f.write(bytes.data(), bytes.size()) == bytes.size(), "scratch file takes the input");
}

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArrayView inputOf(const uint8_t* data, size_t size) {
    return QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace kazuna::fuzz
