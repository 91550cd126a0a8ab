#pragma once

#include "app/programstart.h"
#include "core/settings/settingsstore.h"
#include "gui/platform/services.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kazuna::bench {

// The largest files the program takes: draw numbers and card indexes are 16-bit, and the tables
// keep one spare record.
constexpr int Draws = 32767;
constexpr int Cards = 32766;

// Deterministic contents at any size, in the program's own file formats. Every draw has six
// different main numbers and a different bonus; every card line six different numbers in
// ascending order, and every card names a draw that is in the history.
QByteArray drawFile(int draws);
QByteArray cardFile(int cards);
QByteArray resultFile(int cards);
QByteArray prizeFile(int draws);

// Message boxes answered at once: Yes (No to a download, which would end the program), OK or
// Retry, whatever was asked. Every box is counted,
// so a benchmark can tell that a step it timed did not stop at an error.
class AnsweringBoxes final : public MessageBox {
public:
    MsgAnswer ask(QWidget*, const QString&, const QString& text, MsgIcon icon,
                  MsgButtons buttons) override;
    int count = 0;
    // Texts of the boxes that report a fault.
    QStringList problems;
};

// A temporary installation folder holding the full-size files, a temporary settings file, and a
// program context over them with the real services (clock pinned, nothing started).
class BenchEnv {
public:
    BenchEnv();
    ~BenchEnv();

    QString dir() const { return m_dir.path(); }
    QString path(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;

    ProgramContext& program() { return *m_program; }
    Windows& windows() { return m_program->windows(); }
    SettingsStore& settings() { return *m_settings; }
    AnsweringBoxes& boxes() { return *m_boxes; }
    // A fresh registry on the same folder and settings, as when the program starts again.
    void restart();
    void stop() {
        m_start.reset();
        m_program.reset();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    std::shared_ptr<AnsweringBoxes> m_boxes;
    std::unique_ptr<ProgramContext> m_program;
    std::unique_ptr<ProgramStart> m_start;
};

// Shows a loaded window and lets it lay itself out and paint once, as when the user opens it.
void showAndPaint(QWidget* window);
// Closes a window the way the user does, and lets Qt delete it.
void closeAndDelete(QWidget* window);

// Median of `runs` timings of `timed`, in milliseconds; `before` and `after` run untimed around
// each timing.
double medianMs(int runs, const std::function<void()>& before, const std::function<void()>& timed,
                const std::function<void()>& after = {});

// The process's peak resident memory so far, in bytes.
qint64 peakResidentBytes();

} // namespace kazuna::bench
