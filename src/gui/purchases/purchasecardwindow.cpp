#include "gui/purchases/purchasecardwindow.h"

#include "core/common/textrules.h"
#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "core/print/printoptionsview.h"
#include "core/purchases/registration.h"
#include "gui/platform/controls.h"
#include "gui/platform/twips.h"
#include "gui/purchases/lockablecombobox.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kazuna {

namespace {

// The print button follows the card states; false keeps it disabled in every state.
constexpr bool PrintOptionsAvailable = true;

// A stored list position that the list does not hold shows as no choice.
// The last year the year list ever offers: 2099.
constexpr int LastListedYearPos = 99;

void choose(QComboBox* list, qint64 position) {
    list->setCurrentIndex(position >= 0 && position < list->count() ? int(position) : -1);
}

int chosen(const QComboBox* list) {
    return std::max(list->currentIndex(), 0);
}

QString shortDate(QDate date) {
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(date, QLocale::ShortFormat);
}

// RAII flag for the registration, so nothing else runs while its check yields to events.
class BusyGuard {
public:
    explicit BusyGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

PurchaseCardWindow::PurchaseCardWindow(ProgramContext& program)
    : m_program(program), m_windows(program.windows()), m_book(program.purchases()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("購入履歴"));
    buildControls();
}

PurchaseCardWindow::~PurchaseCardWindow() = default;

void PurchaseCardWindow::load() {
    resize(twipsToPixelsX(5745), twipsToPixelsY(5400));
    Shape1->setVisible(false);
    const auto place = [](QPushButton* b, int left, int row, int width) {
        b->setGeometry(twipsToPixelsX(left),
                       twipsToPixelsY(ButtonRowTop + row * (ButtonRowTop + ButtonHeight)),
                       twipsToPixelsX(width), twipsToPixelsY(ButtonHeight));
    };
    place(Rew1, 60, 0, 860);
    place(ComMoney, 960, 0, 1040);
    place(CmdAdd, 2040, 0, 800);
    place(ComChg, 2040, 0, 800);
    place(ComDel, 2880, 0, 800);
    place(Next1, 3720, 0, 860);
    place(PrintMyData, 960, 1, 1040);
    place(ComMyTable, 2040, 1, 1040);
    place(Close, 4620, 1, 900);

    fillLists();
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            lineLists(k)[i]->setCurrentIndex(0);
    Combo3[1]->setVisible(false);
    Label1[2]->setVisible(false);
    Label3->setVisible(false);

    showStoredCards();
}

void PurchaseCardWindow::showStoredCards() {
    const CardStore::LoadReport report = m_book.load();
    if (m_book.cardCount() == 0) {
        m_book.setCurrentIndex(1);
        clearEntries();
        Card[0]->setText(QStringLiteral("No.　") + QStringLiteral("新規登録"));
        Card[1]->setText(cardCounterText(0));
    } else {
        m_book.setCurrentIndex(m_book.cardCount());
        showCurrentCard();
        showCardHeader();
    }
    showSpanAndAmount();
    reportLoad(report);
    showProtection();
}

void PurchaseCardWindow::setLineEnabled(int k, bool enabled) {
    for (int i = 0; i < MainNumberCount; ++i)
        lineLists(k)[i]->setEnabled(enabled);
}

void PurchaseCardWindow::setEntriesLocked(bool locked) {
    for (auto* c : Combo7)
        c->setLocked(locked);
    Text1[0]->setReadOnly(locked);
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            lineLists(k)[i]->setLocked(locked);
    for (auto* c : Combo3)
        c->setLocked(locked);
}

void PurchaseCardWindow::enableAllLines() {
    for (int k = 2; k <= CardLineCount; ++k)
        setLineEnabled(k, true);
}

void PurchaseCardWindow::unlockEntries() {
    setEntriesLocked(false);
}

void PurchaseCardWindow::lockStoredEntries() {
    setEntriesLocked(true);
    for (int k = 2; k <= CardLineCount; ++k)
        setLineEnabled(k, m_book.currentCard().line(k).complete());
}

void PurchaseCardWindow::setPrintAndMoneyEnabled(bool enabled) {
    ComMoney->setEnabled(enabled);
    PrintMyData->setEnabled(enabled && PrintOptionsAvailable);
}

void PurchaseCardWindow::setShowingState() {
    Check1->setEnabled(false);
    CmdAdd->setVisible(false);
    ComChg->setVisible(true);
    ComDel->setVisible(false);
    setPrintAndMoneyEnabled(true);
}

void PurchaseCardWindow::clearEntries() {
    const QDate today = m_program.services().clock->today();
    choose(Combo7[0], today.year() - 2000);
    choose(Combo7[1], today.month() - 1);
    choose(Combo7[2], today.day() - 1);
    // A ticket is bought for the coming draw: the player corrects it for an older ticket.
    m_program.draws().refresh();
    Text1[0]->setText(
        QString::number(DrawCalendar::drawOnSale(today, m_program.draws().drawCount())));
    LuckyDay->clear();
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            lineLists(k)[i]->setCurrentIndex(0);
    Combo3[0]->setCurrentIndex(0);
    Combo3[1]->setCurrentIndex(0);
    Combo3[1]->setVisible(false);
    Label1[2]->setVisible(false);
    Check1->setEnabled(true);
    Check1->setChecked(false);
    enableAllLines();
    unlockEntries();
    CmdAdd->setVisible(true);
    ComChg->setVisible(false);
    ComDel->setVisible(false);
    setPrintAndMoneyEnabled(false);
    Text2->setText(QStringLiteral("0.-"));
    m_untouched = comparable(shownCard());
}

void PurchaseCardWindow::showCurrentCard() {
    const PurchaseCard& c = m_book.currentCard();
    // A card bought in a year past the list's end (the list was made in an earlier year, or
    // the card came from elsewhere) gets its year added; a year beyond 2099 is not listed and
    // is kept as it is stored (see shownCard).
    const qint64 year = c.field(PurchaseCard::YearPos);
    for (int y = Combo7[0]->count(); y <= year && y <= LastListedYearPos; ++y)
        Combo7[0]->addItem(QString::number(2000 + y));
    choose(Combo7[0], year);
    choose(Combo7[1], c.field(PurchaseCard::MonthPos));
    choose(Combo7[2], c.field(PurchaseCard::DayPos));
    {
        // The stored number is shown as it is, without the typing check.
        const QSignalBlocker quiet(Text1[0]);
        Text1[0]->setText(QString::number(c.field(PurchaseCard::Draw)));
    }
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            choose(lineLists(k)[i], c.field(PurchaseCard::firstFieldOf(k) + i));
    choose(Combo3[0], c.field(PurchaseCard::UnitsPos));
    choose(Combo3[1], c.field(PurchaseCard::DrawsPos));
    Check1->setChecked(c.field(PurchaseCard::Continuous) != 0);
    const QDate day = m_book.currentDrawDate();
    LuckyDay->setText(day.isValid() ? QStringLiteral(", ") + shortDate(day) + QLatin1Char(' ')
                                    : QString());
    showSpanAndAmount();
    lockStoredEntries();
    setShowingState();
}

void PurchaseCardWindow::showSpanAndAmount() {
    const QString typed = Text1[0]->text();
    Label2->setText(drawSpanText(typed, chosen(Combo3[1])));
    if (!typed.isEmpty() && m_book.currentIsStored())
        Text2->setText(amountText(m_book.currentCard().amount()));
}

void PurchaseCardWindow::followContinuousBox() {
    const bool continuous = Check1->isChecked();
    Label1[2]->setVisible(continuous);
    Combo3[1]->setVisible(continuous);
    if (!continuous)
        Combo3[0]->setEnabled(true);
    showSpanAndAmount();
    Label3->setVisible(continuous);
    for (int k = 0; k < CardLineCount; ++k)
        Label1[10 + k]->setVisible(!continuous);
    for (int k = 2; k <= CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            lineLists(k)[i]->setVisible(!continuous);
}

void PurchaseCardWindow::checkTypedDraw() {
    QLineEdit* box = Text1[0];
    const QString text = box->text();
    if (text.isEmpty())
        return;
    // Digits typed with a Japanese input method arrive full-width.
    const QString half = toHalfWidth(text);
    if (half != text && isDrawDigits(half)) {
        box->setText(half);
        return;
    }
    if (!isDrawDigits(text)) {
        m_program.ask(this, QStringLiteral("数字のみ入力してください"), MsgIcon::Critical);
        box->clear();
    }
}

void PurchaseCardWindow::registerCard() {
    if (m_busy)
        return;
    const QPointer<PurchaseCardWindow> alive(this);
    BusyGuard busy(m_busy);

    const PurchaseCard entries = shownCard();
    const EntryCheck check =
        checkEntries(entries, !Text1[0]->text().trimmed().isEmpty(), !m_book.currentIsStored(),
                     m_book.full(), [] { QCoreApplication::processEvents(); });
    if (!alive)
        return;
    switch (check.problem) {
    case EntryProblem::None:
        break;
    case EntryProblem::BookFull:
        m_program.ask(this,
                      QStringLiteral("これ以上カードを登録できません。（%1件まで）").arg(MaxCards),
                      MsgIcon::Critical);
        return;
    case EntryProblem::NoDraw:
        m_program.ask(this, QStringLiteral("抽選回数を入力してください。"), MsgIcon::Critical);
        return;
    case EntryProblem::FirstLineOpen:
        m_program.ask(this, QStringLiteral("購入番号を正しく入力してください。"),
                      MsgIcon::Critical);
        return;
    case EntryProblem::RepeatedNumber:
        m_program.ask(this,
                      QStringLiteral("同じ番号が入力されています。(code=") +
                          QString::number(check.field) + QLatin1Char(')'),
                      MsgIcon::Critical);
        return;
    }
    // The card stored is the one the duplicate check saw. A card that is not registered after
    // all must not reach the files with a later save.
    const CardStore::Undo before = m_book.undoPoint();
    m_book.storeCard(cardFromEntries(entries));
    if (!confirmAndSaveCard()) {
        if (m_book.lastSave() != CardStore::Save::ChangedOnDisk)
            m_book.undoStore(before);
        return;
    }
    // Show the card as stored (its lines sorted).
    showCurrentCard();
}

bool PurchaseCardWindow::confirmAndSaveCard() {
    if (m_program.ask(this, QStringLiteral("データを登録しますか？"), MsgIcon::Question,
                      MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    const PurchaseBook::Written written = m_book.saveCurrentCard();
    if (written.cards)
        Card[1]->setText(cardCounterText(m_book.cardCount()));
    reportWrites(written);
    return written.cards;
}

void PurchaseCardWindow::startCorrection() {
    if (m_busy)
        return;
    closeAmountDetails();
    enableAllLines();
    Check1->setEnabled(true);
    unlockEntries();
    CmdAdd->setVisible(true);
    ComChg->setVisible(false);
    ComDel->setVisible(m_book.currentIsStored());
    setPrintAndMoneyEnabled(false);
    m_untouched = comparable(shownCard());
}

PurchaseCard PurchaseCardWindow::comparable(PurchaseCard card) {
    // The card number follows the window's position, not what the player entered.
    card.field(PurchaseCard::Number) = 0;
    return card;
}

bool PurchaseCardWindow::hasUnsavedInput() const {
    // Only a new card or a card being corrected takes input.
    if (!CmdAdd->isVisibleTo(this))
        return false;
    return comparable(shownCard()).fields != m_untouched.fields;
}

void PurchaseCardWindow::deleteCard() {
    // A card that is no longer stored (just deleted) cannot be deleted again: that would take
    // away the last stored card instead.
    if (m_busy || !m_book.currentIsStored())
        return;
    // Removing a card would shift every later card away from its results in a kept file.
    if (m_book.protectedFiles())
        return;
    if (m_program.ask(this,
                      QStringLiteral("選択したカードを削除します｡一度削除すると元に戻すことはでき"
                                     "ません｡\n\n・選択したカードを削除する場合は[ＯＫ]をクリッ"
                                     "クしてください。\n・削除しない場合は[キャンセル]をクリック"
                                     "してください。"),
                      MsgIcon::Warning, MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    PurchaseBook::Written written;
    m_book.removeCurrentCard(&written);
    reportWrites(written);
    Card[1]->setText(cardCounterText(m_book.cardCount()));
    ComDel->setVisible(m_book.currentIsStored());
    showNextCard();
}

void PurchaseCardWindow::showCardHeader() {
    Card[0]->setText(cardNumberText(m_book.currentIndex()));
    Card[1]->setText(cardCounterText(m_book.cardCount()));
}

void PurchaseCardWindow::showPreviousCard() {
    if (m_busy || m_book.currentIndex() <= 1)
        return;
    m_book.setCurrentIndex(m_book.currentIndex() - 1);
    showCurrentCard();
    showSpanAndAmount();
    showCardHeader();
    loadAmountDetails();
}

void PurchaseCardWindow::showNextCard() {
    if (m_busy || m_book.currentIndex() > m_book.cardCount())
        return;
    if (m_book.currentIndex() == m_book.cardCount()) {
        showNewCard();
        return;
    }
    m_book.setCurrentIndex(m_book.currentIndex() + 1);
    showCurrentCard();
    showSpanAndAmount();
    showCardHeader();
    loadAmountDetails();
}

void PurchaseCardWindow::showNewCard() {
    clearEntries();
    m_book.setCurrentIndex(m_book.cardCount() + 1);
    Card[0]->setText(QStringLiteral("新　規"));
    Card[1]->setText(cardCounterText(m_book.cardCount()));
    closeAmountDetails();
    if (m_windows.isLoaded(forms::PrintOptions))
        m_windows.window(forms::PrintOptions)->close();
}

bool PurchaseCardWindow::startNewCard(const CardLines& lines) {
    if (m_busy)
        return false;
    if (hasUnsavedInput() &&
        m_program.ask(this, QStringLiteral("入力中の内容を消して、新しいカードに記入しますか？"),
                      MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    showNewCard();
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            choose(lineLists(k)[i], lines[k - 1][i]);
    showSpanAndAmount();
    // Only what the player enters from here on is the player's own input.
    m_untouched = comparable(shownCard());
    return true;
}

void PurchaseCardWindow::showAmountDetails() {
    if (m_busy)
        return;
    // The details follow the book themselves.
    QWidget* details = m_windows.window(forms::AmountDetails);
    details->show();
    details->raise();
}

void PurchaseCardWindow::openPrintOptions() {
    if (auto* options = m_windows.showAs<PrintOptionsView>(forms::PrintOptions))
        options->configureFor(PrintOptionsView::Source::Purchases);
}

void PurchaseCardWindow::closeWindow() {
    // Closing saves the results (see closeEvent).
    close();
}

void PurchaseCardWindow::loadAmountDetails() {
    // Paging has always loaded the details, unseen; once loaded they follow the book.
    m_windows.window(forms::AmountDetails);
}

void PurchaseCardWindow::closeAmountDetails() {
    if (QWidget* details = m_windows.isLoaded(forms::AmountDetails)
                               ? m_windows.window(forms::AmountDetails)
                               : nullptr)
        details->close();
}

PurchaseCard PurchaseCardWindow::shownCard() const {
    PurchaseCard c;
    c.field(PurchaseCard::Number) = m_book.currentIndex();
    // A stored date the lists cannot show stays as it is: saving a correction of the numbers
    // must not move the purchase to another date.
    const PurchaseCard* stored = m_book.currentIsStored() ? &m_book.currentCard() : nullptr;
    const auto date = [&](const QComboBox* list, int f) -> qint64 {
        return list->currentIndex() < 0 && stored ? stored->field(f) : list->currentIndex();
    };
    c.field(PurchaseCard::YearPos) = date(Combo7[0], PurchaseCard::YearPos);
    c.field(PurchaseCard::MonthPos) = date(Combo7[1], PurchaseCard::MonthPos);
    c.field(PurchaseCard::DayPos) = date(Combo7[2], PurchaseCard::DayPos);
    c.field(PurchaseCard::Draw) = leadingInteger(toHalfWidth(Text1[0]->text()).trimmed());
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            c.field(PurchaseCard::firstFieldOf(k) + i) = lineLists(k)[i]->currentIndex();
    c.field(PurchaseCard::Continuous) = Check1->isChecked() ? 1 : 0;
    c.field(PurchaseCard::UnitsPos) = Combo3[0]->currentIndex();
    c.field(PurchaseCard::DrawsPos) = Combo3[1]->currentIndex();
    return c;
}

void PurchaseCardWindow::highlightLine(int k) {
    if (k < 1 || k > CardLineCount) {
        Shape1->setVisible(false);
        return;
    }
    Shape1->move(Shape1->x(), lineLists(k)[0]->y());
    Shape1->setVisible(true);
    Shape1->raise();
}

void PurchaseCardWindow::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        event->ignore();
        return;
    }
    // The winning check hands its results over without saving them; closing saves them. While
    // the files are kept the window already says so.
    if (!m_book.protectedFiles() && !m_book.saveResults())
        m_program.ask(this, saveFailureText(m_book, m_book.resultPath()), MsgIcon::Critical);
    closeAmountDetails();
    event->accept();
}

void PurchaseCardWindow::placeLineMarker() {
    // As wide as a line with its caption; the winning check moves it to the line's top.
    const QRect first = Label1[10]->geometry();
    const QRect last = Combo1[MainNumberCount - 1]->geometry();
    const int pad = 3;
    Shape1->setGeometry(first.left() - pad, Shape1->isVisible() ? Shape1->y() : Combo1[0]->y(),
                        last.right() - first.left() + 2 * pad, last.height() + pad);
    Shape1->raise();
}

void PurchaseCardWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (layout())
        layout()->activate();
    placeLineMarker();
}

void PurchaseCardWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLineMarker();
}

} // namespace kazuna
