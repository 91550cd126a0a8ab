/*
 * Sets up and tears down one test's world. The constructor turns on Qt's standard-paths test mode,
 * opens a settings file in its own temporary folder, and then builds the context and its start
 * object through restart(). ProgramStart refers to the context, so both here and in the destructor
 * it is destroyed before the context.
 */
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kazuna::test {

TestEnv::TestEnv() {
    QStandardPaths::setTestModeEnabled(true);
    m_settings = std::make_unique<SettingsStore>(
        QDir(m_settingsDir.path()).filePath(QStringLiteral("Kazuna.ini")));
    restart();
}

TestEnv::~TestEnv() {
    // The start object goes first because it holds a reference to the context.
    m_start.reset();
    m_program.reset();
}

void TestEnv::restart() {
    m_start.reset();
    m_program.reset();
    m_program = std::make_unique<ProgramContext>(fakes.services(), *m_settings,
                                                 ProgramContext::Config{m_dir.path()});
    m_start = std::make_unique<ProgramStart>(*m_program);
}

QString TestEnv::path(const QString& name) const {
    return QDir(m_dir.path()).filePath(name);
}

void TestEnv::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TestEnv::readFile(const QString& name) const {
    QFile f(path(name));
    // A file that is missing or cannot be read comes back empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TestEnv::exists(const QString& name) const {
    return QFileInfo::exists(path(name));
}

QString TestEnv::boxProblems() const {
    QString problems;
    for (const QString& t : fakes.messageBox->unexpected())
        problems += QStringLiteral("unexpected message box: ") + t + QLatin1Char('\n');
    for (const QString& t : fakes.messageBox->unused())
        problems += QStringLiteral("expected message box never shown: ") + t + QLatin1Char('\n');
    return problems;
}

QString sharedDataDir() {
    QString dir = qEnvironmentVariable("KAZUNA_SHARED_DATA");
    // Returns empty unless the variable names a folder that really holds OldData.dat.
    if (dir.isEmpty() || !QFileInfo(QDir(dir).filePath(QStringLiteral("OldData.dat"))).exists())
        return {};
    return dir;
}

} // namespace kazuna::test
