#pragma once

#include "cardstore.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kazuna {

class LockableComboBox;
class Windows;

// The purchase card window: one card at a time like a paper ticket, with paging, registering,
// correcting and deleting. The cards live in `Store` while the window is loaded.
class PurchaseCardWindow : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("FormName", "MyData")
public:
    explicit PurchaseCardWindow(Windows& windows);
    ~PurchaseCardWindow() override;
    void load();

    CardStore Store;

    // Public fields other windows read or write.
    qint64 Yen = 0;   // lines used by the shown card
    qint64 KUCHI = 0; // units per line
    qint64 KAI = 0;   // draws covered
    QString STRKAI;   // the draw number as typed
    QString RENBuff;  // continuation list position, "0".."4"
    qint8 CombLockEn = 0;
    qint64 PType = 0;
    QString Result1, Result2, Result3, Result4, Result5;
    qint64 loto1 = 0, loto2 = 0, loto3 = 0, loto4 = 0, loto5 = 0;
    qint16 dedi6 = 0;

    // Controls; arrays are indexed as their names, unused indexes are null.
    QLabel* Label8;
    QLabel* Card[2];
    QGroupBox* Frame1;
    QLabel* Label1[15] = {};
    LockableComboBox* Combo7[3];
    QLineEdit* Text1[1];
    QLabel* Label2;
    QLabel* LuckyDay;
    QCheckBox* Check1;
    QLabel* Label3;
    LockableComboBox* Combo1[6];
    LockableComboBox* Combo2[6];
    LockableComboBox* Combo4[6];
    LockableComboBox* Combo5[6];
    LockableComboBox* Combo6[6];
    LockableComboBox* Combo3[2];
    QLineEdit* Text2;
    QFrame* Shape1;
    QPushButton* CmdAdd;
    QPushButton* ComChg;
    QPushButton* ComDel;
    QPushButton* ComMoney;
    QPushButton* PrintMyData;
    QPushButton* ComMyTable;
    QPushButton* Rew1;
    QPushButton* Next1;
    QPushButton* Close;

    // The six lists of line k (1..5 for A..E).
    LockableComboBox* const* lineLists(int k) const;

    // Operations other windows call.
    void SetData2();  // stores PType and Result1..Result5 for the shown card
    bool File2_Add(); // saves the results file; reports a failure
    void WinClose();
    void GetData2(); // the shown card's results into the amount details window
    void GetLoto();  // the win tally into loto1..loto5, dedi6
    void Keizoku();

    void newData();
    void GetData();
    void SetData();
    void Zero_EnFalse();
    void ALL_EnTrue();
    void ALL_LockedTrue();

    void CmdAdd_Click();
    void ComChg_Click();
    void ComDel_Click();
    void Rew1_Click();
    void Next1_Click();
    void ComMoney_Click();
    void PrintMyData_Click();
    // The purchase printout (defined with the print options window): print with the options of
    // PrintOptionsDialog, or fill its preview box.
    void PrintOut();
    void PrintPreview();
    void Close_Click();
    void Check1_Click();
    void Text1_Change();

    // The counter and card number texts.
    static QString counterText(int count);
    static QString cardNumberText(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void Sub_ComboSetUp();
    void setLineEnabled(int k, bool enabled);
    void setEntriesLocked(bool locked);
    void setShowingState();
    void setPrintAndMoneyEnabled(bool enabled);
    bool DataFile_Add(); // false when the card was not registered
    // The field number of the first number of the first repeated pair, 0 when none.
    int Check_Text(const std::array<int, 30>& positions);
    std::array<int, 30> Chg_Combo() const;
    void showCardHeader();
    void refreshAmountDetails();
    void closeAmountDetails();
    void reportLoad(const CardStore::LoadReport& report);
    void reportWriteFailure(const QString& path);
    bool File1_Add();
    // Saves cards and results; a failure is reported naming `reportedPath`.
    bool saveCards(const QString& reportedPath);
    // Reads the files afresh and shows the newest card.
    void showStoredCards();
    void showProtection();
    void placeShape1();

    Windows& m_windows;
    std::array<int, 30> m_positions{};
    QLabel* m_protectedNotice = nullptr;
    bool m_busy = false; // a registration is running (its duplicate check yields to events)
};

} // namespace kazuna
