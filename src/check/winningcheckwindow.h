#pragma once

#include "drawtable.h"
#include "prizerank.h"
#include "prizetable.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kazuna {

class PurchaseCardWindow;
class Windows;

// The winning-number check: one typed line against one draw (manual mode), or the card shown in
// the purchase window against its draw or draws (history mode), with every result handed back
// to the purchase history.
class WinningCheckWindow : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("FormName", "frmHit")
public:
    explicit WinningCheckWindow(Windows& windows);
    void load();

    // Public fields other windows read or write.
    int HitOpen = 0;       // 1 while this window is loaded
    quint8 MyDataOpen = 0; // 1 while the purchase window is loaded (it keeps this up to date)
    qint16 HitNewKai = 0;  // the latest draw already held

    // Number of draws in this window's copy of the draw history.
    int count() const { return m_count; }

    void Check1_Click();
    void Hit_Click();
    void Haitou_Click();
    void Comd1_Click();

    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label5;
    QLabel* Label7;
    QLabel* Label9;
    QLineEdit* Text2[6];
    QCheckBox* Check1;
    QPushButton* Hit;
    QPushButton* Haitou;
    QPushButton* Comd1;
    QLabel* Label2[2];
    QLabel* Label3[2];
    QLabel* Label6;
    QGroupBox* Frame1;
    QLabel* Label8;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void DataLoad();
    void GetData2(int draw);
    void SetData2();
    void SetMyData(PurchaseCardWindow* card, int k);
    // Judges the current line and announces it; false when the line cannot be judged.
    bool HitShow(PurchaseCardWindow* card, int draw, int k);
    void Sub_Result(PurchaseCardWindow* card, int i, int k);
    void Text1_Change();
    void Text2_Change(int box);
    // The draw number of the check, or nothing after telling the user why there is none.
    std::optional<int> drawToCheck(PurchaseCardWindow* card, int i);
    // False when the draw is not in the history, after telling the user.
    bool drawIsHeld(int draw);
    void refuseNonNumber(QLineEdit* box);

    Windows& m_windows;
    DrawTable m_draws;
    // The prize per winner that a winning line's box names.
    PrizeTable m_prizes;
    int m_count = 0;
    int m_draw = 1; // the draw under examination
    SixNumbers m_main;
    QString m_bonus;
    SixNumbers m_chosen;
    SixNumbers m_raw;
    LineCheck m_line;
    QString m_message;
    // Results handed to the purchase history, slot 1..5 at index 0..4.
    std::array<QString, 5> m_slots;
    // The best rank found so far for each draw of the check in progress.
    std::array<int, 5> m_bestOfDraw{};
};

} // namespace kazuna
