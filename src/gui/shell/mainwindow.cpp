/*
 * Builds and runs the main window. It holds a column of buttons that open other windows, the quick
 * pick box that shows numbers one by one, a calendar heading, a row about draws missing from the
 * history, and a status line. Most handlers only pass a form name to the Windows registry or make
 * a call on the results updater. The window's own work is the quick pick, the open counter kept in
 * the settings, and reporting import outcomes. The constructor must build the controls and menus
 * before connectCommands looks them up by object name; load runs the start sequence.
 */
#include "gui/shell/mainwindow.h"

#include "core/check/checkviews.h"
#include "core/common/recordfile.h"
#include "core/common/textrules.h"
#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "core/draws/drawtable.h"
#include "core/print/luckysheet.h"
#include "core/purchases/cardview.h"
#include "core/purchases/purchasebook.h"
#include "core/purchases/purchasefiles.h"
#include "core/results/exportfile.h"
#include "core/settings/makercontact.h"
#include "core/settings/programoptions.h"
#include "core/settings/settingsstore.h"
#include "gui/check/checkeverycard.h"
#include "gui/datafolder/datadialogs.h"
#include "gui/platform/twips.h"
#include "gui/print/printjobs.h"
#include "gui/results/resultsupdater.h"
#include "gui/shell/windowregistry.h"
#include "gui/shell/winspanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace kazuna {

namespace {
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    // The object name is how the command table finds this button to connect it.
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}
} // namespace

MainWindow::MainWindow(Windows& windows) : m_windows(windows) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("【Kazuna】"));
    buildControls();
    buildMenus();
    // connectCommands finds buttons and menu items by object name, so it must follow buildControls
    // and buildMenus.
    connectCommands();
    // Needs the central widget's layout that buildControls made.
    buildStatusLine();
}

void MainWindow::showStatus(const QString& text) {
    // The window is narrow and a summary (an update at start, with no box) can be long: the
    // line shows what fits, its tooltip the whole text.
    statusBar()->showMessage(text);
    statusBar()->setToolTip(text);
}

void MainWindow::buildStatusLine() {
    // Draws the calendar says were held but the history lacks, with the way to fetch them, on a
    // line of their own under the calendar; the status line keeps what was last done.
    m_behind = new QLabel(this);
    m_behind->setObjectName(QStringLiteral("historyBehind"));
    m_updateNow = new QPushButton(QStringLiteral("取得"), this);
    m_updateNow->setObjectName(QStringLiteral("updateNow"));
    m_updateNow->setToolTip(QStringLiteral("最新の当選番号をダウンロードして登録します"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_behind, 1);
    row->addWidget(m_updateNow);
    m_wins = new WinsPanel(m_windows, centralWidget());
    if (auto* column = qobject_cast<QVBoxLayout*>(centralWidget()->layout())) {
        // buildControls put Label2 at index 0 and the button body at 1. These inserts give the
        // order heading, missing-draws row, wins panel, body. Without a vertical layout nothing is
        // inserted.
        column->insertLayout(1, row);
        column->insertWidget(2, m_wins);
    }
    connect(m_wins, &WinsPanel::status, this, &MainWindow::showStatus);
    statusBar()->setSizeGripEnabled(false);
    // Both start hidden; whether they appear is left to showHistoryNotice, called from
    // showHistoryState.
    m_behind->hide();
    m_updateNow->hide();
    ResultsUpdater& results = m_windows.results();
    connect(&results, &ResultsUpdater::status, this,
            [this](const QString& text) { showStatus(text); });
    // Every change to the draw history refreshes the missing-draws row.
    connect(&m_windows.draws(), &DrawHistory::changed, this, &MainWindow::showHistoryState);
    connect(m_updateNow, &QPushButton::clicked, this, &MainWindow::downloadResults);
}

void MainWindow::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Label2 = new QLabel(QStringLiteral("Label2"), central);
    Label2->setObjectName(QStringLiteral("Label2"));

    HitData = makeButton(central, QStringLiteral("HitData"), QStringLiteral("当選番号照合"),
                         QStringLiteral("当選番号照合"));
    Mywin = makeButton(central, QStringLiteral("Mywin"), QStringLiteral("購入履歴カード"),
                       QStringLiteral("購入履歴カード"));
    Oldwin = makeButton(central, QStringLiteral("Oldwin"), QStringLiteral("過去データ倉庫"),
                        QStringLiteral("過去データ一覧"));
    SysEnd = makeButton(central, QStringLiteral("SysEnd"), QStringLiteral("終 　了"),
                        QStringLiteral("ソフトを終了"));

    Lucky = new QGroupBox(QStringLiteral("クイックピック"), central);
    Lucky->setObjectName(QStringLiteral("Lucky"));
    Label1 = new QLabel(QStringLiteral("ラッキーナンバー"), Lucky);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(2);
    for (int i = 0; i < MainNumberCount; ++i) {
        Lucky1[i] = new QLabel(Lucky);
        Lucky1[i]->setObjectName(QStringLiteral("Lucky1(%1)").arg(i));
        Lucky1[i]->setAlignment(Qt::AlignCenter);
        Lucky1[i]->setFrameShape(QFrame::Panel);
        Lucky1[i]->setFrameShadow(QFrame::Sunken);
        Lucky1[i]->setMinimumWidth(20);
        numbers->addWidget(Lucky1[i]);
    }
    slot = makeButton(Lucky, QStringLiteral("slot"), QStringLiteral("スタート"),
                      QStringLiteral("スタート"));
    PrintX = makeButton(Lucky, QStringLiteral("PrintX"), QStringLiteral("印　　刷"),
                        QStringLiteral("ラッキーナンバー印刷"));
    ToCard = makeButton(Lucky, QStringLiteral("ToCard"), QStringLiteral("カードに記入"),
                        QStringLiteral("パターンを購入カードに記入"));
    // Off until a pattern is complete; drawQuickPick turns it on at the end.
    ToCard->setEnabled(false);
    connect(ToCard, &QPushButton::clicked, this, &MainWindow::quickPickToCard);
    auto* luckyButtons = new QHBoxLayout;
    luckyButtons->addWidget(slot);
    luckyButtons->addWidget(PrintX);
    auto* luckyLayout = new QVBoxLayout(Lucky);
    luckyLayout->setContentsMargins(4, 4, 4, 4);
    luckyLayout->addWidget(Label1);
    luckyLayout->addLayout(numbers);
    luckyLayout->addStretch(1);
    luckyLayout->addLayout(luckyButtons);
    luckyLayout->addWidget(ToCard);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // These are 100 ms ticks; waitFiveTicks counts five of them, about half a second per number.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &MainWindow::countTick);

    auto* buttons = new QVBoxLayout;
    // The four buttons stretch vertically to fill the column's height.
    for (QPushButton* b : {HitData, Mywin, Oldwin, SysEnd}) {
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        buttons->addWidget(b);
    }
    auto* body = new QHBoxLayout;
    body->addLayout(buttons, 1);
    body->addWidget(Lucky, 1);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(Label2);
    layout->addLayout(body, 1);
}

void MainWindow::openWinningCheck() {
    m_windows.show(forms::WinningCheck);
}

void MainWindow::openPurchaseCard() {
    // The winning check compares with the purchase history from now on: ticking its Check1
    // (which loads it unseen) stores the setting and brings up the purchase window.
    if (m_windows.ending())
        return;
    if (auto* check = m_windows.as<WinningCheckView>(forms::WinningCheck))
        check->setHistoryMode(true);
    m_windows.settings().store(HistoryModeOption, true);
    m_windows.show(forms::PurchaseCard);
}

void MainWindow::openDrawResults() {
    m_windows.show(forms::DrawResults);
}

void MainWindow::askToQuit() {
    confirmQuit();
}

void MainWindow::openPastData() {
    m_windows.show(forms::PastData);
}

void MainWindow::openPrizeAmounts() {
    m_windows.show(forms::PrizeAmounts);
}

void MainWindow::openAppearanceCounts() {
    // As the draw results window's 出現回数 button: that window, then both pages of the chart.
    if (!m_windows.show(forms::DrawResults))
        return;
    m_windows.show(forms::AppearanceCounts);
    m_windows.show(forms::AppearanceCountsSecondPage);
}

void MainWindow::openIntervals() {
    m_windows.show(forms::Intervals);
}

void MainWindow::pointToDrawEntry() {
    if (!m_windows.show(forms::DrawResults))
        return;
    // Only a pointer to the check box of the draw results window; every answer just closes it.
    m_windows.ask(this, QStringLiteral("登録するには、「データ追加」ボタンを押してください"),
                  MsgIcon::Question, MsgButtons::CancelTryContinue);
}

void MainWindow::openAmountDetails() {
    m_windows.show(forms::AmountDetails);
}

void MainWindow::openPurchaseLedger() {
    m_windows.show(forms::PurchaseLedger);
}

void MainWindow::checkAllCards() {
    checkEveryCard(m_windows, this);
}

void MainWindow::drawQuickPick() {
    Random& random = *m_windows.services().random;
    // Reseeded from the millisecond clock on every press, so each draw starts from a new seed.
    random.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    // All three buttons stay off while numbers appear, so no second draw can start inside
    // waitFiveTicks' nested event loop.
    slot->setEnabled(false);
    PrintX->setEnabled(false);
    ToCard->setEnabled(false);
    for (QLabel* number : Lucky1)
        number->clear();
    Timer1->start();
    // The caption shows counter() plus one: with counter() at 2 it reads 【パターン 3 】.
    Label1->setText(QStringLiteral("【パターン %1 】").arg(m_quickPick.counter() + 1));
    m_quickPick.startPattern();
    // The numbers appear one by one, half a second apart; the labels keep the drawing order.
    for (QLabel* number : Lucky1) {
        if (!waitFiveTicks())
            return;
        number->setText(twoDigit(m_quickPick.drawNext([&random] { return random.next(); })));
    }
    // The pattern is collected after its last number and before the closing wait.
    collectPattern();
    if (!waitFiveTicks())
        return;
    Timer1->stop();
    slot->setEnabled(true);
    PrintX->setEnabled(true);
    ToCard->setEnabled(true);
}

void MainWindow::quickPickToCard() {
    const QList<QuickPick::Pattern> patterns = m_quickPick.collected();
    if (patterns.isEmpty() || m_windows.ending())
        return;
    CardLines lines{};
    // At most CardLineCount patterns go onto the card, in collected order. lines{} starts at zero,
    // so lines without a pattern stay 0.
    for (qsizetype k = 0; k < patterns.size() && k < CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            lines[k][i] = patterns[k][i].toInt();
    // When showAs yields null, no card is started.
    if (auto* card = m_windows.showAs<CardView>(forms::PurchaseCard))
        card->startNewCard(lines);
}

void MainWindow::countTick() {
    ++m_ticks;
}

bool MainWindow::waitFiveTicks() {
    // The nested event loop can close or delete this window. QPointer notices that, and the loop
    // stops once the window is gone or the program ends.
    const QPointer<MainWindow> self(this);
    // Kept as a local reference so the ending check does not go through this.
    Windows& windows = m_windows;
    // The count starts over on each call, so each wait is five new ticks, about 500 ms at the 100
    // ms interval.
    m_ticks = 0;
    while (self && !windows.ending() && m_ticks < 5)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return self && !windows.ending();
}

void MainWindow::collectPattern() {
    m_quickPick.collect();
}

namespace {
// Nothing drawn since the program started (the first number box is empty): says so. Every
// answer just closes the box.
bool noQuickPick(const QString& firstNumber, MainWindow* main, Windows& windows) {
    // An empty first label is the sign that no pattern exists.
    if (!firstNumber.isEmpty())
        return false;
    windows.ask(main, QStringLiteral("クイックピックデータがありません！"), MsgIcon::None,
                MsgButtons::CancelTryContinue);
    return true;
}
} // namespace

void MainWindow::printLuckySheet() {
    if (noQuickPick(Lucky1[0]->text(), this, m_windows))
        return;
    const QString date =
        QLocale().toString(m_windows.services().clock->today(), QLocale::ShortFormat);
    const MakerContact contact = makerContact(m_windows.settings());
    // The sheet is handed over as a callback rather than built here, so printCopies builds it when
    // it needs it.
    printCopies(m_windows, this, [&] { return luckySheet(m_quickPick, date, contact); });
}

void MainWindow::saveLuckyText() {
    if (noQuickPick(Lucky1[0]->text(), this, m_windows))
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no documents folder, the dialog opens in the install folder.
    if (folder.isEmpty())
        folder = m_windows.config().installFolder;
    const QString path = m_windows.services().dialogs->saveFileName(
        this, QStringLiteral("ラッキーナンバーの保存"),
        QDir(folder).filePath(QStringLiteral("LuckyNumber.txt")),
        QStringLiteral("テキスト ファイル (*.txt);;すべてのファイル (*)"));
    // An empty path writes nothing.
    if (path.isEmpty())
        return;
    // As every export: never onto a data file, a pipe stays a pipe, a full disk is a failure.
    const ExportWrite w =
        writeExport(path, luckyText(m_quickPick).toUtf8(), m_windows.config().installFolder);
    if (!w.ok())
        m_windows.ask(this, w.error,
                      w.status == ExportWrite::Refused ? MsgIcon::Warning : MsgIcon::Critical);
}

void MainWindow::openOptions() {
    m_windows.show(forms::Options);
}

void MainWindow::openMakerPage() {
    m_web.openMakerPage();
}

void MainWindow::downloadResults() {
    m_windows.results().update(this);
}

void MainWindow::importResults() {
    m_windows.results().importFile(this);
}

void MainWindow::exportHistory() {
    m_windows.results().exportHistory(this);
}

void MainWindow::exportStatistics() {
    m_windows.results().exportStatistics(this);
}

void MainWindow::exportCards() {
    m_windows.results().exportCards(this);
}

void MainWindow::checkDataFolder() {
    showDataCheck(m_windows, this);
}

void MainWindow::restoreBackup() {
    showBackupRestore(m_windows, this);
}

void MainWindow::showHistoryState() {
    DrawHistory& history = m_windows.draws();
    // refresh runs first so the notice sees the history as it is now.
    history.refresh();
    ResultsUpdater::showHistoryNotice(history, m_windows.services().clock->today(), m_behind,
                                      m_updateNow);
}

void MainWindow::openOfficialSite() {
    m_web.openOfficialSite();
}

void MainWindow::openHelp() {
    m_web.openHelp();
}

void MainWindow::openTips() {
    m_windows.show(forms::Tip);
}

void MainWindow::showVersion() {
    m_windows.show(forms::Splash);
}

void MainWindow::load() {
    // The size is given in twips and converted per axis.
    resize(twipsToPixelsX(4300), twipsToPixelsY(3560));
    // No pattern exists yet, so printing and card entry start off; slot stays enabled.
    PrintX->setEnabled(false);
    ToCard->setEnabled(false);
    m_quickPick.resetCounter();

    // Reads the stored count and prepares the next value; event writes it back only after the
    // first picture.
    readOpenCount();

    Label2->setText(DrawCalendar::calendarText(m_windows.services().clock->today()));

    // The import files are taken in before the shipped history is installed. Both happen before
    // showHistoryState, so the missing-draws row is computed after all of them.
    importDrawFile();
    importCardFile();
    if (const int shipped = DrawHistory::installShippedHistory(m_windows.config().installFolder,
                                                               m_windows.config().shareFolder)) {
        // A nonzero count means files were put in place, so the loaded history is read again.
        m_windows.draws().reload();
        showStatus(QStringLiteral("第1回～第%1回の当選番号を用意しました").arg(shipped));
    }

    showHistoryState();
    // A start notice, if any, replaces the shipped-history message on the status line.
    if (!m_windows.config().startNotice.isEmpty())
        showStatus(m_windows.config().startNotice);
    m_wins->load();
    // Only with the player's consent: the option is off until ticked.
    QTimer::singleShot(0, this, [this] { m_windows.results().checkAtStart(this); });
}

bool MainWindow::event(QEvent* event) {
    // Decided before the base class handles the event, so only the first UpdateRequest counts.
    const bool firstPicture = !m_pictured && event->type() == QEvent::UpdateRequest;
    // The base class handles the update first; the writes below are queued after it.
    const bool handled = QMainWindow::event(event);
    if (firstPicture) {
        m_pictured = true;
        // A write of the settings waits for the disk (the settings file is locked, and the lock
        // is synced): the start's own writes come after its first picture.
        QTimer::singleShot(0, this, [this] {
            // Stored for whoever looks at the settings; the program itself takes the folder
            // from its configuration.
            m_windows.settings().store(ProgramSettings::InstallFolder,
                                       QDir::toNativeSeparators(m_windows.config().installFolder));
            storeOpenCount();
            // Emitted only after both writes, so a listener sees the settings as the start left
            // them.
            Q_EMIT startWritten();
        });
    }
    return handled;
}

void MainWindow::readOpenCount() {
    m_counterText = m_windows.settings().text(ProgramSettings::OpenCounter);
    // The stored form is "AC" and the count in hexadecimal; anything unreadable counts as 0.
    const QString hex = m_counterText.mid(2).trimmed();
    qsizetype digits = 0;
    // At most eight hex digits are read, so the value fits in qint64 before the clamp:
    // "ACFFFFFFFF" is 4294967295 and ends at 32767.
    while (digits < hex.size() && digits < 8 && std::isxdigit(hex[digits].toLatin1()))
        ++digits;
    bool ok = false;
    const qint64 count = hex.left(digits).toLongLong(&ok, 16);
    // A 16-bit counter: it stops at its largest value instead of turning negative.
    const qint64 next = (ok ? count : 0) + 1;
    m_openCount = static_cast<qint16>(std::clamp<qint64>(next, 1, 32767));
}

void MainWindow::storeOpenCount() {
    // Written as uppercase hex after "AC": 32 becomes "AC20", which readOpenCount reads back as
    // 32.
    m_counterText = QStringLiteral("AC") + QString::number(m_openCount, 16).toUpper();
    m_windows.settings().store(ProgramSettings::OpenCounter, m_counterText);
}

void MainWindow::reportImport(const ImportOutcome& outcome, const QString& importName,
                              const QString& targetName) {
    // One outcome can raise up to two boxes. The first reports a failure or the fields read as 0;
    // the second warns when the import file could not be deleted. Other kinds show nothing.
    if (outcome.kind == ImportOutcome::Failed) {
        m_windows.ask(
            this,
            QStringLiteral("取込ファイル「%1」を取り込めませんでした。\n%2\n「%3」は元のままです。")
                .arg(importName, outcome.reason, targetName),
            MsgIcon::Critical);
    } else if (outcome.kind == ImportOutcome::Imported && outcome.zeroFields > 0) {
        m_windows.ask(this,
                      QStringLiteral("「%1」を取り込みました（%2件）。\n"
                                     "数字のない%3か所は0として読み込みました。")
                          .arg(importName)
                          .arg(outcome.count)
                          .arg(outcome.zeroFields),
                      MsgIcon::Information);
    }
    // Checked separately, so it follows the zero-field message when both apply.
    if (outcome.kind == ImportOutcome::Imported && outcome.importFileKept) {
        m_windows.ask(
            this,
            QStringLiteral("「%1」を取り込みましたが、このファイルを削除できませんでした。\n"
                           "次回の起動時にもう一度取り込まれないよう、削除してください。")
                .arg(importName),
            MsgIcon::Warning);
    }
}

void MainWindow::importDrawFile() {
    // The two file names only label the messages.
    reportImport(m_windows.draws().importDrawFile(), DrawImportFileName, DrawFileName);
}

void MainWindow::importCardFile() {
    reportImport(m_windows.purchases().importCardFile(), CardImportFileName, CardFileName);
}

bool MainWindow::confirmQuit() {
    // When already ending, no second question is asked and closing is allowed.
    if (m_windows.ending())
        return true;
    if (m_windows.ask(this, QStringLiteral("終了しますか？"), MsgIcon::Question,
                      MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    // endProgram runs only after a Yes.
    m_windows.endProgram();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (confirmQuit())
        event->accept();
    else
        event->ignore();
}

} // namespace kazuna
