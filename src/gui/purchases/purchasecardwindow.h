#pragma once

#include "core/common/loto6.h"
#include "core/purchases/cardview.h"
#include "core/purchases/purchasebook.h"
#include "gui/shell/formnames.h"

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
class ProgramContext;
class Windows;

// The purchase card window: one card at a time like a paper ticket, with paging, registering,
// correcting and deleting. The cards live in the purchase book; the window shows its current card.
class PurchaseCardWindow : public QWidget, public CardView {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::PurchaseCard;

    explicit PurchaseCardWindow(ProgramContext& program);
    ~PurchaseCardWindow() override;
    void load();

    // What the other windows ask of it (see CardView).
    PurchaseCard shownCard() const override;
    void highlightLine(int k) override;
    bool startNewCard(const CardLines& lines) override;

    // The draw span beside the draw box and, for a stored card, its amount.
    void showSpanAndAmount();

    // A blank card dated today for the coming draw.
    void clearEntries();
    // The book's current card in the controls, locked against input until corrected.
    void showCurrentCard();
    void lockStoredEntries();
    void enableAllLines();
    void unlockEntries();

    // What the buttons, the continuous-purchase box and the draw box run.
    void registerCard();
    void startCorrection();
    void deleteCard();
    void showPreviousCard();
    void showNextCard();
    void showAmountDetails();
    void openPrintOptions();
    void closeWindow();
    void followContinuousBox();
    void checkTypedDraw();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The buttons sit at fixed places under the card.
    static constexpr int ButtonRowTop = 60;
    static constexpr int ButtonHeight = 375;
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
    LockableComboBox* Combo1[MainNumberCount];
    LockableComboBox* Combo2[MainNumberCount];
    LockableComboBox* Combo4[MainNumberCount];
    LockableComboBox* Combo5[MainNumberCount];
    LockableComboBox* Combo6[MainNumberCount];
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

    void buildControls();
    void fillLists();
    void showNewCard();
    void setLineEnabled(int k, bool enabled);
    void setEntriesLocked(bool locked);
    void setShowingState();
    void setPrintAndMoneyEnabled(bool enabled);
    bool confirmAndSaveCard(); // false when the card was not registered
    void showCardHeader();
    void loadAmountDetails();
    void closeAmountDetails();
    void reportLoad(const CardStore::LoadReport& report);
    // Reads the files afresh and shows the newest card.
    void showStoredCards();
    void showProtection();
    void reportWriteFailure(const QString& path);
    void reportWrites(const PurchaseBook::Written& written);
    void placeLineMarker();
    // Whether the player has entered something not registered yet.
    bool hasUnsavedInput() const;
    static PurchaseCard comparable(PurchaseCard card);

    ProgramContext& m_program;
    Windows& m_windows;
    PurchaseBook& m_book;
    QLabel* m_protectedNotice = nullptr;
    // The card as it was shown when input began (a new card, or the correction's start).
    PurchaseCard m_untouched;
    bool m_busy = false; // a registration is running (its duplicate check yields to events)
};

} // namespace kazuna
