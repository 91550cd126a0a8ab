#pragma once

#include "app/programstart.h"
#include "core/settings/settingsstore.h"
#include "fakes.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kazuna::test {

// One test's world: a temporary installation folder, a temporary settings file, fake services
// and the program's context (owners and window registry) over them, started as the program
// starts: the first touch of the main window runs the start. Nothing touches the user's real
// files or settings.
class TestEnv {
public:
    TestEnv();
    ~TestEnv();

    QString dir() const { return m_dir.path(); }
    QString path(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    bool exists(const QString& name) const;

    // A fresh context on the same folder and settings, as after restarting the program.
    void restart();

    Fakes fakes;
    SettingsStore& settings() { return *m_settings; }
    ProgramContext& program() { return *m_program; }
    ProgramStart& start() { return *m_start; }
    Windows& windows() { return m_program->windows(); }

    // Empty when every box was expected and every expectation used; else what went wrong.
    QString boxProblems() const;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_settingsDir;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<ProgramContext> m_program;
    std::unique_ptr<ProgramStart> m_start;
};

// The folder of the real draw history, or empty when it is not beside the project.
QString sharedDataDir();

} // namespace kazuna::test

// Fails the test when a message box appeared that the test did not expect, or an expected one
// never appeared.
#define KAZUNA_VERIFY_BOXES(env)                                                                   \
    do {                                                                                           \
        const QString problems = (env).boxProblems();                                              \
        QVERIFY2(problems.isEmpty(), qPrintable(problems));                                        \
    } while (false)
