/*
 * Brings draw results into the history and writes the history, statistics and purchase cards out
 * as CSV. update() downloads behind a modal progress dialog and waits in a local event loop;
 * checkAtStart() downloads in the background with a Fetcher kept on the heap; importFile() reads a
 * file the player picks. All three end in merge(), which plans the merge, asks about draws that
 * differ, imports, and emits status() and historyChanged() when the files changed. m_busy stops a
 * second fetch or import from starting while one is under way, and the exports share exportPath()
 * and writeOut().
 */
#include "gui/results/resultsupdater.h"

#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "core/draws/drawtable.h"
#include "core/draws/resultsfile.h"
#include "core/results/cardexport.h"
#include "core/results/exportfile.h"
#include "core/results/historyfiles.h"
#include "core/results/resultsupdate.h"
#include "core/settings/settingsstore.h"
#include "core/settings/webdefaults.h"
#include "gui/shell/programcontext.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QWidget>

namespace kazuna {

namespace {
// Caps the differences listed in the question box: with 13 differences, 10 lines are shown and
// then 「ほか3件」.
constexpr int MostDifferencesListed = 10;

// A single draw reads 第5回, a run reads 第5回～第9回.
QString drawRange(int first, int last) {
    return first == last ? QStringLiteral("第%1回").arg(first)
                         : QStringLiteral("第%1回～第%2回").arg(first).arg(last);
}
} // namespace

ResultsUpdater::ResultsUpdater(ProgramContext& program) : QObject(&program), m_program(program) {}

// Compares the stored count with the latest draw the calendar says was held: stored 2160 and
// latest 2162 give 「第2161回～第2162回が未登録です」, and a stored count at or past the latest gives an empty
// text.
QString ResultsUpdater::behindText(int stored, QDate today) {
    const int latest = DrawCalendar::latestHeld(today).number;
    if (latest <= stored)
        return {};
    return drawRange(stored + 1, latest) + QStringLiteral("が未登録です");
}

// section(…, 1) keeps the problem text from its second line on, placed after the draw file's name.
QString ResultsUpdater::historyNotice(const DrawHistory& history, QDate today) {
    // As a refused update words it: 「OldData.dat」：1000行目が壊れています。
    if (history.drawFileDamaged())
        return QStringLiteral("「%1」：%2")
            .arg(DrawFileName, history.drawProblem().section(QLatin1Char('\n'), 1));
    return behindText(history.drawCount(), today);
}

void ResultsUpdater::showHistoryNotice(const DrawHistory& history, QDate today, QLabel* notice,
                                       QWidget* fetch) {
    const QString text = historyNotice(history, today);
    notice->setText(text);
    notice->setToolTip(text);
    notice->setVisible(!text.isEmpty());
    // The fetch control is hidden for a damaged file even when a notice shows, because every merge
    // would be refused until it is mended.
    fetch->setVisible(!text.isEmpty() && !history.drawFileDamaged());
}

int ResultsUpdater::storedDrawCount() const {
    DrawHistory& history = m_program.draws();
    // Rereads the folder so the count reflects the file as it is now, not as it was last loaded.
    history.refresh();
    return history.drawCount();
}

bool ResultsUpdater::merge(QWidget* parentWindow, const ResultsFile& file, const QString& source,
                           bool quiet) {
    // The box's window may close while a box is up.
    const QPointer<QWidget> guard(parentWindow);
    // The guard is read on every call, so a box raised after the window closed gets a null parent
    // instead of a dangling pointer.
    auto parent = [&guard] { return guard.data(); };
    if (!file.ok()) {
        m_program.ask(parent(), QStringLiteral("%1は取り込めません。\n%2").arg(source, file.error),
                      MsgIcon::Warning);
        return false;
    }
    DrawHistory& history = m_program.draws();
    // The plan reports a refusal and the differing draws before anything is written, so the player
    // is asked before the import.
    const ResultsMerge plan = history.planMerge(file.draws, false);
    if (!plan.refusal.isEmpty()) {
        m_program.ask(parent(),
                      QStringLiteral("%1は取り込めません。\n%2").arg(source, plan.refusal),
                      MsgIcon::Warning);
        return false;
    }
    // Stays false when nothing differs; only a "No" to keeping the stored draws makes it true.
    bool replace = false;
    if (!plan.differences.isEmpty()) {
        QStringList lines;
        for (const ResultDifference& d : plan.differences.mid(0, MostDifferencesListed))
            lines << d.text();
        if (plan.differences.size() > MostDifferencesListed)
            lines
                << QStringLiteral("ほか%1件").arg(plan.differences.size() - MostDifferencesListed);
        // The first answer keeps what the player has: a stray file never overwrites by default.
        replace = m_program.ask(parent(),
                                QStringLiteral("次の回は登録済みの内容と違います。\n%1\n\n"
                                               "登録済みの内容を残しますか？\n"
                                               "（いいえ：ファイルの内容に差し替えます）")
                                    .arg(lines.join(u'\n')),
                                MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::No;
    }
    const ResultsImport done = importResults(history, file, replace);
    // Counts as a change only when the merge both changed something and succeeded.
    const bool changed = done.merge.changed() && done.merge.ok();
    // A quiet merge with no differing draws puts its message on the status line; failures,
    // refusals and any merge that asked a question still show a box.
    if (done.kind == ResultsImport::Failed || done.kind == ResultsImport::Refused)
        m_program.ask(parent(), done.message, MsgIcon::Critical);
    else if (quiet && plan.differences.isEmpty())
        Q_EMIT status(done.message);
    else
        m_program.ask(parent(), done.message, MsgIcon::Information);
    // The open windows follow the history's changed(), emitted by the merge itself.
    if (changed) {
        Q_EMIT status(done.message);
        // Emitted only when the files changed, so windows do not reload after a no-op import.
        Q_EMIT historyChanged();
    }
    return changed;
}

void ResultsUpdater::importFile(QWidget* parent) {
    if (m_busy)
        return;
    // The rollback clears m_busy on every return, including a cancelled dialog.
    QScopedValueRollback<bool> busy(m_busy, true);
    const QString path = m_program.services().dialogs->openFileName(
        parent, QStringLiteral("当選番号の取込"), m_program.config().installFolder,
        QStringLiteral("当選番号のファイル (*.csv *.txt *.dat);;すべてのファイル (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    merge(parent, readResultsFile(path), QStringLiteral("「%1」").arg(QFileInfo(path).fileName()),
          false);
}

void ResultsUpdater::offerFileImport(QWidget* parent, const QString& why) {
    if (m_program.ask(parent, why + QStringLiteral("\n\nファイルから取り込みますか？"),
                      MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes) {
        // Called while update() still holds m_busy; clearing it lets importFile() pass its guard,
        // and each rollback later restores the value it saved.
        m_busy = false;
        importFile(parent);
    }
}

void ResultsUpdater::update(QWidget* parent) {
    if (m_busy)
        return;
    QScopedValueRollback<bool> busy(m_busy, true);
    // A damaged draw file refuses every merge: say so, naming the line, before downloading.
    DrawHistory& history = m_program.draws();
    // Refreshes first so damage found on disk since the last load is reported before any download.
    history.refresh();
    if (history.drawFileDamaged()) {
        m_program.ask(parent,
                      historyNotice(history, m_program.services().clock->today()) +
                          QStringLiteral("\nファイルを確かめるまで取り込めません。"),
                      MsgIcon::Critical);
        return;
    }
    const QString address = m_program.settings().value(WebSettings::ResultsCsv);
    const QUrl url(address);

    // The fetcher lives on the stack because the local event loop below keeps this call running
    // until it finishes.
    Fetcher fetcher(m_limits);
    QProgressDialog progress(
        QStringLiteral("当選番号をダウンロードしています…\n%1").arg(url.toDisplayString()),
        QStringLiteral("中止"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("resultsDownload"));
    progress.setWindowTitle(QStringLiteral("Kazuna"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the download takes longer than 300 ms.
    progress.setMinimumDuration(300);
    // Cancelling the dialog cancels the fetch, which then finishes with cancelled set and returns
    // without a message.
    connect(&progress, &QProgressDialog::canceled, &fetcher, &Fetcher::cancel);
    connect(&fetcher, &Fetcher::progress, &progress, [&progress](qint64 received, qint64 total) {
        // Progress is counted in KiB: a total of 2 MiB gives a maximum of 2048; an unknown,
        // negative total is clamped to 0, which leaves the dialog as a busy indicator.
        progress.setMaximum(int(std::max<qint64>(total, 0) / 1024));
        progress.setValue(int(received / 1024));
    });
    FetchResult fetched;
    QEventLoop loop;
    connect(&fetcher, &Fetcher::finished, &loop, [&](const FetchResult& r) {
        fetched = r;
        loop.quit();
    });
    fetcher.start(url);
    // Blocks here until finished() stores the result; the by-reference captures stay valid because
    // this frame outlives the loop.
    loop.exec();
    // The dialog is taken down before any message box so the two are never shown together.
    progress.reset();
    progress.hide();
    if (fetched.cancelled)
        return;
    if (!fetched.ok) {
        offerFileImport(parent, QStringLiteral("当選番号をダウンロードできませんでした。\n%1\n%2")
                                    .arg(url.toDisplayString(), fetched.error));
        return;
    }
    const ResultsFile file = parseResults(fetched.body);
    if (!file.ok()) {
        offerFileImport(
            parent, QStringLiteral("ダウンロードしたファイルは当選番号のファイルではありません。"
                                   "\n%1\n%2")
                        .arg(url.toDisplayString(), file.error));
        return;
    }
    merge(parent, file, QStringLiteral("ダウンロードしたファイル"), false);
}

void ResultsUpdater::checkAtStart(QWidget* parent) {
    // Does nothing when a fetch is already running or the player turned the check off.
    if (m_busy || !m_program.settings().value(WebSettings::CheckResultsAtStart))
        return;
    const QDate today = m_program.services().clock->today();
    // A damaged draw file is mended by hand first: every merge would be refused.
    if (behindText(storedDrawCount(), today).isEmpty() || m_program.draws().drawFileDamaged())
        return;
    const QString address = m_program.settings().value(WebSettings::ResultsCsv);
    // Set by hand rather than by rollback, since the fetch outlives this call; the finished
    // handler clears it.
    m_busy = true;
    auto* fetcher = new Fetcher(m_limits, this);
    const QPointer<QWidget> window(parent);
    connect(fetcher, &Fetcher::finished, this, [this, fetcher, window](const FetchResult& r) {
        // deleteLater because the fetcher is the sender of the signal being handled.
        fetcher->deleteLater();
        m_busy = false;
        if (!r.ok) {
            Q_EMIT status(QStringLiteral("当選番号を確認できませんでした：") + r.error);
            return;
        }
        // A body that does not parse reaches merge() as a failed file and is reported there as a
        // warning box.
        merge(window, parseResults(r.body), QStringLiteral("ダウンロードしたファイル"), true);
    });
    fetcher->start(QUrl(address));
}

bool ResultsUpdater::writeOut(QWidget* parent, const QString& path, const QByteArray& bytes) {
    const ExportWrite w = writeExport(path, bytes, m_program.config().installFolder);
    // A refused target is a warning; any other write failure is critical.
    if (!w.ok())
        m_program.ask(parent, w.error,
                      w.status == ExportWrite::Refused ? MsgIcon::Warning : MsgIcon::Critical);
    return w.ok();
}

QString ResultsUpdater::exportPath(QWidget* parent, const QString& title, const QString& name) {
    return m_program.services().dialogs->saveFileName(
        parent, title, QDir(m_program.config().installFolder).filePath(name),
        QStringLiteral("CSV (*.csv)"));
}

void ResultsUpdater::exportHistory(QWidget* parent) {
    DrawHistory& history = m_program.draws();
    history.refresh();
    // The history export needs both files readable; a damaged draw file is reported ahead of the
    // prize file.
    if (history.drawFileDamaged() || history.prizeFileDamaged()) {
        m_program.ask(parent,
                      history.drawFileDamaged() ? history.drawProblem() : history.prizeProblem(),
                      MsgIcon::Critical);
        return;
    }
    const QString path =
        exportPath(parent, QStringLiteral("当選番号の書き出し"), QStringLiteral("loto6.csv"));
    if (path.isEmpty() || !writeOut(parent, path, kazuna::exportHistory(history)))
        return;
    Q_EMIT status(QStringLiteral("%1回分の当選番号を「%2」に書き出しました。")
                      .arg(history.drawCount())
                      .arg(QFileInfo(path).fileName()));
}

void ResultsUpdater::exportStatistics(QWidget* parent) {
    DrawHistory& history = m_program.draws();
    history.refresh();
    if (history.drawFileDamaged()) {
        m_program.ask(parent, history.drawProblem(), MsgIcon::Critical);
        return;
    }
    const QString path = exportPath(parent, QStringLiteral("出現回数の書き出し"),
                                    QStringLiteral("loto6-statistics.csv"));
    if (path.isEmpty() || !writeOut(parent, path, kazuna::exportStatistics(history, 0)))
        return;
    Q_EMIT status(QStringLiteral("%1回分の出現回数を「%2」に書き出しました。")
                      .arg(history.drawCount())
                      .arg(QFileInfo(path).fileName()));
}

void ResultsUpdater::exportCards(QWidget* parent) {
    m_program.draws().refresh();
    const CardExport cards = kazuna::exportCards(m_program.purchases(), m_program.draws());
    // A non-empty error stops the export before the save dialog opens.
    if (!cards.error.isEmpty()) {
        m_program.ask(parent, cards.error, MsgIcon::Critical);
        return;
    }
    const QString path =
        exportPath(parent, QStringLiteral("購入履歴の書き出し"), QStringLiteral("loto6-cards.csv"));
    if (path.isEmpty() || !writeOut(parent, path, cards.bytes))
        return;
    Q_EMIT status(QStringLiteral("%1枚の購入履歴カードを「%2」に書き出しました。")
                      .arg(cards.cards)
                      .arg(QFileInfo(path).fileName()));
}

} // namespace kazuna
