#include "gui/results/resultsupdater.h"

#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "core/draws/drawtable.h"
#include "core/results/cardexport.h"
#include "core/results/historyfiles.h"
#include "core/results/resultsfile.h"
#include "core/results/resultsupdate.h"
#include "core/settings/settingsstore.h"
#include "core/settings/webdefaults.h"
#include "gui/shell/windowregistry.h"

#include <QDir>
#include <QEventLoop>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QWidget>

namespace kazuna {

namespace {
constexpr int MostDifferencesListed = 10;

QString drawRange(int first, int last) {
    return first == last ? QStringLiteral("第%1回").arg(first)
                         : QStringLiteral("第%1回～第%2回").arg(first).arg(last);
}
} // namespace

ResultsUpdater::ResultsUpdater(Windows& windows) : QObject(&windows), m_windows(windows) {}

QString ResultsUpdater::behindText(int stored, QDate today) {
    const int latest = DrawCalendar::latestHeld(today).number;
    if (latest <= stored)
        return {};
    return drawRange(stored + 1, latest) + QStringLiteral("が未登録です");
}

int ResultsUpdater::storedDrawCount() const {
    DrawHistory& history = m_windows.draws();
    history.refresh();
    return history.drawCount();
}

bool ResultsUpdater::merge(QWidget* parentWindow, const ResultsFile& file, const QString& source,
                           bool quiet) {
    // The box's window may close while a box is up.
    const QPointer<QWidget> guard(parentWindow);
    auto parent = [&guard] { return guard.data(); };
    const QString folder = m_windows.config().installFolder;
    if (!file.ok()) {
        m_windows.ask(parent(), QStringLiteral("%1は取り込めません。\n%2").arg(source, file.error),
                      MsgIcon::Warning);
        return false;
    }
    const StoredHistory history = readStoredHistory(folder);
    if (!history.ok()) {
        m_windows.ask(parent(),
                      history.error + QStringLiteral("\nファイルを確かめるまで取り込めません。"),
                      MsgIcon::Critical);
        return false;
    }
    const ResultsMerge plan = mergeResults(history.draws, history.prizes, file.draws, false);
    if (!plan.refusal.isEmpty()) {
        m_windows.ask(parent(),
                      QStringLiteral("%1は取り込めません。\n%2").arg(source, plan.refusal),
                      MsgIcon::Warning);
        return false;
    }
    bool replace = false;
    if (!plan.differences.isEmpty()) {
        QStringList lines;
        for (const ResultDifference& d : plan.differences.mid(0, MostDifferencesListed))
            lines << d.text();
        if (plan.differences.size() > MostDifferencesListed)
            lines
                << QStringLiteral("ほか%1件").arg(plan.differences.size() - MostDifferencesListed);
        // The first answer keeps what the player has: a stray file never overwrites by default.
        replace = m_windows.ask(parent(),
                                QStringLiteral("次の回は登録済みの内容と違います。\n%1\n\n"
                                               "登録済みの内容を残しますか？\n"
                                               "（いいえ：ファイルの内容に差し替えます）")
                                    .arg(lines.join(u'\n')),
                                MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::No;
    }
    const ResultsImport done = importResults(folder, file, replace);
    const bool changed = done.merge.changed() && done.kind != ResultsImport::Failed &&
                         done.kind != ResultsImport::Refused;
    if (done.kind == ResultsImport::Failed)
        m_windows.ask(parent(), done.message, MsgIcon::Critical);
    else if (quiet && plan.differences.isEmpty())
        Q_EMIT status(done.message);
    else
        m_windows.ask(parent(), done.message, MsgIcon::Information);
    // After the box: showing the new history may close the window the box belonged to.
    if (changed) {
        Q_EMIT status(done.message);
        showNewHistory();
        Q_EMIT historyChanged();
    }
    return changed;
}

void ResultsUpdater::showNewHistory() {
    // The open windows follow the history's changed().
    m_windows.draws().reload();
}

void ResultsUpdater::importFile(QWidget* parent) {
    if (m_busy)
        return;
    QScopedValueRollback<bool> busy(m_busy, true);
    const QString path = m_windows.services().dialogs->openFileName(
        parent, QStringLiteral("当選番号の取込"), m_windows.config().installFolder,
        QStringLiteral("当選番号のファイル (*.csv *.txt *.dat);;すべてのファイル (*)"));
    if (path.isEmpty())
        return;
    merge(parent, readResultsFile(path), QStringLiteral("「%1」").arg(QFileInfo(path).fileName()),
          false);
}

void ResultsUpdater::offerFileImport(QWidget* parent, const QString& why) {
    if (m_windows.ask(parent, why + QStringLiteral("\n\nファイルから取り込みますか？"),
                      MsgIcon::Warning, MsgButtons::YesNo) == MsgAnswer::Yes) {
        m_busy = false;
        importFile(parent);
    }
}

void ResultsUpdater::update(QWidget* parent) {
    if (m_busy)
        return;
    QScopedValueRollback<bool> busy(m_busy, true);
    QString address =
        m_windows.settings().read(SettingsStore::Settings, WebSettings::ResultsCsvKey).trimmed();
    if (address.isEmpty())
        address = WebSettings::DefaultResultsCsv;
    const QUrl url(address);

    Fetcher fetcher(m_limits);
    QProgressDialog progress(
        QStringLiteral("当選番号をダウンロードしています…\n%1").arg(url.toDisplayString()),
        QStringLiteral("中止"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("resultsDownload"));
    progress.setWindowTitle(QStringLiteral("Kazuna"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    connect(&progress, &QProgressDialog::canceled, &fetcher, &Fetcher::cancel);
    connect(&fetcher, &Fetcher::progress, &progress, [&progress](qint64 received, qint64 total) {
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
    loop.exec();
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
    if (m_busy || !m_windows.settings().value(WebSettings::CheckResultsAtStart))
        return;
    const QDate today = m_windows.services().clock->today();
    if (behindText(storedDrawCount(), today).isEmpty())
        return;
    QString address =
        m_windows.settings().read(SettingsStore::Settings, WebSettings::ResultsCsvKey).trimmed();
    if (address.isEmpty())
        address = WebSettings::DefaultResultsCsv;
    m_busy = true;
    auto* fetcher = new Fetcher(m_limits, this);
    const QPointer<QWidget> window(parent);
    connect(fetcher, &Fetcher::finished, this, [this, fetcher, window](const FetchResult& r) {
        fetcher->deleteLater();
        m_busy = false;
        if (!r.ok) {
            Q_EMIT status(QStringLiteral("当選番号を確認できませんでした：") + r.error);
            return;
        }
        merge(window, parseResults(r.body), QStringLiteral("ダウンロードしたファイル"), true);
    });
    fetcher->start(QUrl(address));
}

void ResultsUpdater::exportHistory(QWidget* parent) {
    const StoredHistory history = readStoredHistory(m_windows.config().installFolder);
    if (!history.ok()) {
        m_windows.ask(parent, history.error, MsgIcon::Critical);
        return;
    }
    const QString path = m_windows.services().dialogs->saveFileName(
        parent, QStringLiteral("当選番号の書き出し"),
        QDir(m_windows.config().installFolder).filePath(QStringLiteral("loto6.csv")),
        QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!writeExport(path, kazuna::exportHistory(history), &error))
        m_windows.ask(parent, error, MsgIcon::Critical);
    else
        Q_EMIT status(QStringLiteral("%1回分の当選番号を「%2」に書き出しました。")
                          .arg(history.draws.size())
                          .arg(QFileInfo(path).fileName()));
}

void ResultsUpdater::exportStatistics(QWidget* parent) {
    const StoredHistory history = readStoredHistory(m_windows.config().installFolder);
    if (!history.ok()) {
        m_windows.ask(parent, history.error, MsgIcon::Critical);
        return;
    }
    const QString path = m_windows.services().dialogs->saveFileName(
        parent, QStringLiteral("出現回数の書き出し"),
        QDir(m_windows.config().installFolder).filePath(QStringLiteral("loto6-statistics.csv")),
        QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!writeExport(path, kazuna::exportStatistics(history, 0), &error))
        m_windows.ask(parent, error, MsgIcon::Critical);
    else
        Q_EMIT status(QStringLiteral("%1回分の出現回数を「%2」に書き出しました。")
                          .arg(history.draws.size())
                          .arg(QFileInfo(path).fileName()));
}

void ResultsUpdater::exportCards(QWidget* parent) {
    const CardExport cards = kazuna::exportCards(m_windows.config().installFolder);
    if (!cards.error.isEmpty()) {
        m_windows.ask(parent, cards.error, MsgIcon::Critical);
        return;
    }
    const QString path = m_windows.services().dialogs->saveFileName(
        parent, QStringLiteral("購入履歴の書き出し"),
        QDir(m_windows.config().installFolder).filePath(QStringLiteral("loto6-cards.csv")),
        QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!writeExport(path, cards.bytes, &error))
        m_windows.ask(parent, error, MsgIcon::Critical);
    else
        Q_EMIT status(QStringLiteral("%1枚の購入履歴カードを「%2」に書き出しました。")
                          .arg(cards.cards)
                          .arg(QFileInfo(path).fileName()));
}

} // namespace kazuna
