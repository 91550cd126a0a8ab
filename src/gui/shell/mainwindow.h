#pragma once

#include <QDate>
#include <QMainWindow>

#include "core/purchases/quickpick.h"
#include "gui/shell/formnames.h"
#include "gui/shell/weblinks.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace kazuna {

class Windows;
class WinsPanel;

// The main window: the draw calendar line, the big buttons, the quick pick and the menus.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::Main;

    explicit MainWindow(Windows& windows);
    void load();

    // How many times the program has started, this start included.
    int openCount() const { return m_openCount; }

    void readOpenCount();
    void storeOpenCount();
    void importDrawFile();
    void importCardFile();

    // Asks "終了しますか？" and ends the program on Yes. Returns true when ending.
    bool confirmQuit();

    // What the buttons and menu items run (the table in mainmenus.cpp). Items that share an
    // action (HitData and syougou, Oldwin and Data, Mywin and kojinData, SetOptions and
    // SetBrowser, SysEnd and end, PrintX and lukyPrint) share a handler.
    void openWinningCheck();
    void openPurchaseCard();
    void openDrawResults();
    void askToQuit();
    void openPastData();
    void openPrizeAmounts();
    void openAppearanceCounts();
    void openIntervals();
    void pointToDrawEntry();
    void openAmountDetails();
    void openPurchaseLedger();
    void checkAllCards();
    void openOptions();
    void openMakerPage();
    // Downloads the latest results and merges them into the history; the draw results window
    // asks for it too.
    void downloadResults();
    // Results files in and out.
    void importResults();
    void exportHistory();
    void exportStatistics();
    void exportCards();
    // The folder's data check, and putting a backup back.
    void checkDataFolder();
    void restoreBackup();
    // Says on the status line whether draws held by today are missing from the history.
    void showHistoryState();
    // Shows what was last done on the status line.
    void showStatus(const QString& text);
    void openOfficialSite();
    void openTips();
    void openHelp();
    void showVersion();

    // The quick pick: drawing a pattern, the pacing timer's tick, and printing or saving the
    // collected patterns.
    void drawQuickPick();
    void countTick();
    // Opens the purchase card window on a new card filled with the collected patterns.
    void quickPickToCard();
    void collectPattern();
    // Waits five ticks of Timer1 while the window keeps working. False when the window went
    // away or the program is ending meanwhile.
    bool waitFiveTicks();
    void printLuckySheet();
    void saveLuckyText();
    const QuickPick& quickPick() const { return m_quickPick; }

    QAction* action(const QString& name) const;

Q_SIGNALS:
    // The start's own settings (the launch counter, the data folder) were written, just after
    // the first picture.
    void startWritten();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QLabel* Label2;
    QPushButton* HitData;
    QPushButton* Mywin;
    QPushButton* Oldwin;
    QPushButton* SysEnd;
    QGroupBox* Lucky;
    QPushButton* slot;
    QPushButton* PrintX;
    QPushButton* ToCard;
    QLabel* Label1;
    QLabel* Lucky1[MainNumberCount];
    QTimer* Timer1;

    void buildControls();
    void buildStatusLine();
    // The menus and the command table live in mainmenus.cpp.
    void buildMenus();
    void connectCommands();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption);
    QMenu* addSubmenu(QMenu* menu, const QString& name, const QString& caption);
    void addSeparator(QMenu* menu, const QString& name);
    void reportImport(const struct ImportOutcome& outcome, const QString& importName,
                      const QString& targetName);

    Windows& m_windows;
    WebLinks m_web{m_windows, this};
    QString m_counterText;   // stored form of the launch counter
    bool m_pictured = false; // the first picture was painted
    QuickPick m_quickPick;
    int m_ticks = 0; // Timer1 ticks since the last waitFiveTicks began
    QLabel* m_behind = nullptr;
    QPushButton* m_updateNow = nullptr;
    WinsPanel* m_wins = nullptr;
    qint16 m_openCount = 0;
};

} // namespace kazuna
