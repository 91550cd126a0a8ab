#pragma once

#include "core/draws/drawentry.h"
#include "core/draws/drawlistview.h"
#include "gui/shell/formnames.h"

#include <array>

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kazuna {

class ProgramContext;
class Windows;

// The draw results window: five consecutive draws on the left, and on the right the registration
// form where draws are stepped through one at a time and new results are typed in. The draws are
// the history's; a registered draw goes to the history, which stores it.
class DrawResultsWindow : public QWidget, public DrawListView {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::DrawResults;

    explicit DrawResultsWindow(ProgramContext& program);
    void load();

    // Number of stored draws, as the history holds them.
    int drawCount() const { return m_drawCount; }

    // Sets the window's width (5750 twips shows the list only, 10550 the registration form too);
    // the window cannot be resized otherwise.
    void setWidthTwips(int twips) override;
    // The draw shown in the registration form (drawCount() + 1 while a new draw is typed).
    int entryCursor() const { return m_entryCursor; }
    // The newest of the five draws in the list.
    int listEnd() const override { return m_listEnd; }

    // Draw `entry cursor` into the entry fields, and the blank entry.
    void showEntryDraw();
    void clearEntry();
    // Fills the five-draw list ending at the list end.
    void showList();
    // One step forward from the cursor: the next stored draw, or the blank entry after the last.
    void stepEntryForward();
    // The check an entry field gets when it loses focus (1..6 main numbers, 7 the bonus).
    void checkEntryField(int field);
    // What the check box and the buttons run.
    void toggleEntryForm();
    void showPreviousEntry();
    void showNextEntry();
    void scrollListBack();
    void scrollListForward();
    void registerEntry();
    void openAppearanceCounts();
    void openIntervals();
    void openPastData();
    void openPrizeAmounts();
    void openPrintOptions();
    void closeWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* Label8;
    QLabel* Label6[5];
    QLabel* Label11[5];
    QLabel* Label7[5];
    QLabel* m_drawDate[5]; // the row's draw date, under its number
    QGroupBox* Frame1;
    QLabel* Label13[5];
    QLabel* Label14[5];
    QLabel* Label15[5];
    QLabel* Label16[5];
    QLabel* Label17[5];
    QLabel* Label18[5];
    QGroupBox* Frame2;
    QLabel* Label19[5];
    QPushButton* Rew5;
    QPushButton* Next5;
    QPushButton* ALL_Data;
    QPushButton* DataSpace;
    QPushButton* DataSpace2;
    QPushButton* Haitou;
    QPushButton* PrintOld;
    QCheckBox* Check3;
    QPushButton* Close;

    QFrame* Shape1;
    QLabel* Label9;
    QGroupBox* Frame3;
    QLabel* Label1;
    QLabel* Label_Times;
    QLabel* Label2;
    QLineEdit* LuckyNumber1;
    QLineEdit* LuckyNumber2;
    QLineEdit* LuckyNumber3;
    QLineEdit* LuckyNumber4;
    QLineEdit* LuckyNumber5;
    QLineEdit* LuckyNumber6;
    QLineEdit* BonusNumber;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label_Rec;
    QPushButton* Rew1;
    QPushButton* Next1;
    QPushButton* CmdAdd;

    void buildList();
    void buildForm();
    void connectButtons();
    // Entry field 1..7 (six main numbers, then the bonus).
    QLineEdit* entryField(int field) const;
    // The main number labels of list row `row`, column 0..5.
    QLabel* mainLabel(int column, int row) const;
    // The form shows only while the window is wide enough for it, which also keeps it out of
    // the Tab order while the narrow window hides it.
    void updateFormVisibility();
    void showRegisteredUpTo();
    void showHistoryState();
    // Starts the download of the latest results once the current step is over.
    void requestUpdate();
    bool refuseEntry();
    DrawEntry typedEntry() const;
    // Takes the history's new draw count after a registration or a merge.
    void followHistory();

    ProgramContext& m_program;
    Windows& m_windows;
    bool m_registering = false; // a draw typed here is being stored
    int m_drawCount = 0;
    int m_entryCursor = 1;
    int m_listEnd = 0;
    QLabel* m_behind = nullptr;
    QPushButton* m_updateNow = nullptr;
};

} // namespace kazuna
