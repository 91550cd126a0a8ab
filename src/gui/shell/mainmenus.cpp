// The main window's menus and the table of what each of its buttons and menu items runs.
#include "gui/shell/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace kazuna {

QAction* MainWindow::addItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// A top-level menu of the menu bar when `menu` is null, else a submenu of `menu`.
QMenu* MainWindow::addSubmenu(QMenu* menu, const QString& name, const QString& caption) {
    QMenu* sub = menu ? menu->addMenu(caption) : menuBar()->addMenu(caption);
    sub->setObjectName(name);
    sub->menuAction()->setObjectName(name);
    return sub;
}

void MainWindow::addSeparator(QMenu* menu, const QString& name) {
    menu->addSeparator()->setObjectName(name);
}

QAction* MainWindow::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void MainWindow::buildMenus() {
    // The captions carry no mnemonics; Alt alone selects the menu bar and the arrow keys move
    // through it, which the style's menu-bar Alt navigation provides.
    QMenu* mainMenu = addSubmenu(nullptr, QStringLiteral("Main_menu"), QStringLiteral("ﾒﾆｭｰ"));
    addItem(mainMenu, QStringLiteral("syougou"), QStringLiteral("当選番号照合"));
    QMenu* kako = addSubmenu(mainMenu, QStringLiteral("kako"), QStringLiteral("過去ﾃﾞｰﾀ倉庫"));
    addItem(kako, QStringLiteral("Data"), QStringLiteral("メイン"));
    addItem(kako, QStringLiteral("DataAll"), QStringLiteral("番号一覧"));
    addItem(kako, QStringLiteral("Yen"), QStringLiteral("当選金額"));
    addItem(kako, QStringLiteral("sum"), QStringLiteral("出現回数"));
    addItem(kako, QStringLiteral("space"), QStringLiteral("出現間隔"));
    addItem(kako, QStringLiteral("add"), QStringLiteral("ﾃﾞｰﾀ登録"));
    addSeparator(kako, QStringLiteral("barResults"));
    addItem(kako, QStringLiteral("importResults"), QStringLiteral("当選番号の取込…"));
    addItem(kako, QStringLiteral("exportHistory"), QStringLiteral("当選番号の書き出し…"));
    addItem(kako, QStringLiteral("exportStatistics"), QStringLiteral("出現回数の書き出し…"));
    QMenu* kojin = addSubmenu(mainMenu, QStringLiteral("kojin"), QStringLiteral("購入履歴ｶｰﾄﾞ"));
    addItem(kojin, QStringLiteral("kojinData"), QStringLiteral("メイン"));
    addItem(kojin, QStringLiteral("kojinDataAll"), QStringLiteral("購入一覧"));
    addItem(kojin, QStringLiteral("kojinCheckAll"), QStringLiteral("全データ照合"));
    addItem(kojin, QStringLiteral("kojinMoney"), QStringLiteral("購入金額詳細"));
    addItem(kojin, QStringLiteral("exportCards"), QStringLiteral("購入履歴の書き出し…"));
    addSeparator(mainMenu, QStringLiteral("bar5"));
    QMenu* luky = addSubmenu(mainMenu, QStringLiteral("lukyNum"), QStringLiteral("ﾗｯｷｰ ﾅﾝﾊﾞｰ"));
    addItem(luky, QStringLiteral("lukyPrint"), QStringLiteral("印刷"));
    addItem(luky, QStringLiteral("lukyTxt"), QStringLiteral("ﾃｷｽﾄ"));
    addItem(luky, QStringLiteral("LukySend"), QStringLiteral("ﾒｰﾙで送信"));
    addSeparator(mainMenu, QStringLiteral("bar4"));
    addItem(mainMenu, QStringLiteral("SetOptions"), QStringLiteral("ｵﾌﾟｼｮﾝ"));
    addItem(mainMenu, QStringLiteral("dataCheck"), QStringLiteral("データの検査"));
    addItem(mainMenu, QStringLiteral("restoreBackup"), QStringLiteral("バックアップから復元…"));
    addSeparator(mainMenu, QStringLiteral("bar3"));
    addItem(mainMenu, QStringLiteral("end"), QStringLiteral("終了"));

    QMenu* url = addSubmenu(nullptr, QStringLiteral("url"), QStringLiteral("Web ﾍﾟｰｼﾞ"));
    addItem(url, QStringLiteral("Yoruka"), QStringLiteral("作者Home Page"));
    addItem(url, QStringLiteral("download"), QStringLiteral("最新ﾃﾞｰﾀ ﾀﾞｳﾝﾛｰﾄﾞ"));
    addSeparator(url, QStringLiteral("bar2"));
    addItem(url, QStringLiteral("dkb"), QStringLiteral("宝くじ公式ｻｲﾄ"));
    addSeparator(url, QStringLiteral("bar1"));
    addItem(url, QStringLiteral("SetBrowser"), QStringLiteral("標準ﾌﾞﾗｳｻﾞｰの設定"));

    QMenu* help = addSubmenu(nullptr, QStringLiteral("Help_menu"), QStringLiteral("ﾍﾙﾌﾟ"));
    addItem(help, QStringLiteral("roto"), QStringLiteral("ﾛﾄ6 とは？"));
    addItem(help, QStringLiteral("OnHelp"), QStringLiteral("ｵﾝﾗｲﾝ ﾍﾙﾌﾟ"));
    addSeparator(help, QStringLiteral("bar0"));
    addItem(help, QStringLiteral("version"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));
}

namespace {
// What each button and menu item runs. A command whose window (or other part of the program) is
// not there yet is Pending: it is shown, disabled. Wiring one is changing its Pending to Ready.
// `LukySend` has no action at all and stays disabled for good.
enum class Wiring { Ready, Pending };
struct Command {
    const char* control;
    void (MainWindow::*handler)();
    Wiring wiring;
};
constexpr Wiring Ready = Wiring::Ready;
constexpr Wiring Pending = Wiring::Pending;
const Command Commands[] = {
    {"HitData", &MainWindow::openWinningCheck, Ready},   // WinningCheckWindow
    {"syougou", &MainWindow::openWinningCheck, Ready},   // WinningCheckWindow
    {"Mywin", &MainWindow::openPurchaseCard, Ready},     // PurchaseCardWindow
    {"kojinData", &MainWindow::openPurchaseCard, Ready}, // PurchaseCardWindow
    {"Oldwin", &MainWindow::openDrawResults, Ready},     //
    {"Data", &MainWindow::openDrawResults, Ready},       //
    {"SysEnd", &MainWindow::askToQuit, Ready},           //
    {"end", &MainWindow::askToQuit, Ready},              //
    {"DataAll", &MainWindow::openPastData, Ready},       // PastDataWindow
    {"Yen", &MainWindow::openPrizeAmounts, Ready},       // PrizeAmountsWindow
    {"sum", &MainWindow::openAppearanceCounts,
     Ready}, // AppearanceCountsWindow, AppearanceCountsSecondPage
    {"space", &MainWindow::openIntervals, Ready},          // IntervalsWindow
    {"add", &MainWindow::pointToDrawEntry, Ready},         //
    {"kojinMoney", &MainWindow::openAmountDetails, Ready}, // AmountDetailsWindow
    {"lukyPrint", &MainWindow::printLuckySheet, Ready},    // quick pick printout
    {"lukyTxt", &MainWindow::saveLuckyText, Ready},        // quick pick text file
    {"slot", &MainWindow::drawQuickPick, Ready},           // quick pick
    {"PrintX", &MainWindow::printLuckySheet, Ready},       // quick pick printout
    {"SetOptions", &MainWindow::openOptions, Ready},       // OptionsDialog
    {"SetBrowser", &MainWindow::openOptions, Ready},       // OptionsDialog
    {"Yoruka", &MainWindow::openMakerPage, Ready},         // web links
    {"download", &MainWindow::downloadResults, Ready},     // web links
    {"dkb", &MainWindow::openOfficialSite, Ready},         // web links
    {"OnHelp", &MainWindow::openHelp, Ready},              // web links
    {"roto", &MainWindow::openTips, Ready},                // TipDialog
    {"version", &MainWindow::showVersion, Ready},          //
    // The purchase ledger and every card checked at once.
    {"kojinDataAll", &MainWindow::openPurchaseLedger, Ready},
    {"kojinCheckAll", &MainWindow::checkAllCards, Ready},
    // Results files in and out.
    {"importResults", &MainWindow::importResults, Ready},
    {"exportHistory", &MainWindow::exportHistory, Ready},
    {"exportStatistics", &MainWindow::exportStatistics, Ready},
    {"exportCards", &MainWindow::exportCards, Ready},
    // The data folder's check and backups.
    {"dataCheck", &MainWindow::checkDataFolder, Ready},
    {"restoreBackup", &MainWindow::restoreBackup, Ready},
};
const char* const WithoutAction[] = {"LukySend"};
} // namespace

void MainWindow::connectCommands() {
    for (const Command& c : Commands) {
        const QString name = QLatin1String(c.control);
        const bool ready = c.wiring == Wiring::Ready;
        if (QAction* a = action(name)) {
            a->setEnabled(ready);
            connect(a, &QAction::triggered, this, c.handler);
        } else if (auto* b = findChild<QPushButton*>(name)) {
            b->setEnabled(ready);
            connect(b, &QPushButton::clicked, this, c.handler);
        }
    }
    for (const char* name : WithoutAction)
        action(QLatin1String(name))->setEnabled(false);
}

} // namespace kazuna
