#pragma once

#include "core/platform/fetch.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace kazuna {

class DrawHistory;
class ProgramContext;
struct ResultsFile;

// Brings new results into the data folder from a results file or from the address in the
// settings, and writes the history and the statistics out. Every path ends with the files
// either merged and saved whole or left as they were; none ends the program.
class ResultsUpdater : public QObject {
    Q_OBJECT
public:
    explicit ResultsUpdater(ProgramContext& program);

    // Tests shorten the download's times.
    void setFetchLimits(const FetchLimits& limits) { m_limits = limits; }

    // 「当選番号の取込…」: a results file chosen in the open-file dialog.
    void importFile(QWidget* parent);
    // The download with a progress dialog; a failure says what happened and offers the file
    // import.
    void update(QWidget* parent);
    // At start, when the player asked for it and the history is behind: the download without a
    // dialog, the outcome on the status line unless draws differ.
    void checkAtStart(QWidget* parent);
    void exportHistory(QWidget* parent);
    void exportStatistics(QWidget* parent);
    void exportCards(QWidget* parent);
    bool busy() const { return m_busy; }

    // The draws the calendar says were held by `today` that a history of `stored` draws lacks:
    // 「第2131回～第2162回が未登録です」, or empty when the history is up to date.
    static QString behindText(int stored, QDate today);
    // The notice over the history: a damaged draw file, naming its line (the draws after it are
    // there but cannot be read, and nothing is fetched until it is mended), or behindText().
    static QString historyNotice(const DrawHistory& history, QDate today);
    // Puts historyNotice() on `notice` (hidden when there is none) and shows `fetch` while there
    // is something to fetch; a damaged file is mended by hand first, since fetching is refused.
    static void showHistoryNotice(const DrawHistory& history, QDate today, QLabel* notice,
                                  QWidget* fetch);
    // The number of draws in the folder's draw file (0 when it cannot be read).
    int storedDrawCount() const;

Q_SIGNALS:
    // The draw or prize file changed: open windows show the new history.
    void historyChanged();
    // A one-line message for the main window's status line.
    void status(const QString& text);

private:
    // Merges a read results file, asking about draws that differ. Returns true when the files
    // changed.
    bool merge(QWidget* parentWindow, const ResultsFile& file, const QString& source, bool quiet);
    void offerFileImport(QWidget* parent, const QString& why);
    // The save-file dialog for an export, starting in the data folder with `name`.
    QString exportPath(QWidget* parent, const QString& title, const QString& name);
    // Writes an export, telling the player when the target was refused or the write failed.
    bool writeOut(QWidget* parent, const QString& path, const QByteArray& bytes);

    ProgramContext& m_program;
    FetchLimits m_limits;
    bool m_busy = false;
};

} // namespace kazuna
