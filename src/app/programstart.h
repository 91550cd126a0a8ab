#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace kazuna {

class MainWindow;
class ProgramContext;
struct ImportOutcome;

// The program's start, after the splash: the first time the main window is made it records the
// folder in use and counts the launch, takes in the import files the player left in the data
// folder (saying what happened in a box), puts the shipped draw history in place on a first run,
// and tells the main window what to say on its status line. The settings it writes and the
// download at start, when the player asked for it, follow once the main window is up. The main
// window itself only shows.
//
// main() makes one beside the program's context; so does each test's environment.
class ProgramStart : public QObject {
    Q_OBJECT
public:
    explicit ProgramStart(ProgramContext& program, QObject* parent = nullptr);

    // The launch count after a start whose stored counter reads `stored` ("AC" and the count in
    // hexadecimal), and the counter to store for it. Anything unreadable counts as no earlier
    // start; the 16-bit count stops at its largest value instead of turning negative.
    static int nextOpenCount(const QString& stored);
    static QString openCounterText(int count);

Q_SIGNALS:
    // The start's own settings (the launch counter, the data folder) were written, just after
    // the main window's first picture.
    void startWritten();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(MainWindow& main);
    void writeSettings();
    void reportImport(QWidget* parent, const ImportOutcome& outcome, const QString& importName,
                      const QString& targetName);

    ProgramContext& m_program;
    bool m_started = false;
    QObject* m_main = nullptr; // the main window, until its first picture
};

} // namespace kazuna
