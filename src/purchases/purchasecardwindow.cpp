/*
 * The purchase history window builds the card form, loads the book and shows the newest card or a
 * blank new card, and lets the user page through cards, register, correct, delete and print them
 * and open amount details. The form moves between a showing state, where entries are locked and
 * Correct is visible, and an editing state, where entries are unlocked and Register is visible.
 * GetData writes the book's current card into the widgets, and shownCard reads the widgets back as
 * a card. While the registration check yields to events, m_busy makes the other handlers and
 * closing return at once.
 */
#include "purchasecardwindow.h"

#include "controls.h"
#include "lockablecombobox.h"
#include "printoptionsdialog.h"
#include "registration.h"
#include "textrules.h"
#include "twips.h"
#include "windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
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

// Button places are in twips: each row starts 60 below the bottom of the row before it, and every
// button is 375 high.
constexpr int ButtonRowTop = 60;
constexpr int ButtonHeight = 375;

// Builds object names such as "Card(0)" for the elements of the widget arrays.
QString name(const char* base, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

// Each list grows to fit its longest item.
LockableComboBox* makeList(QWidget* parent, const QString& objectName) {
    auto* c = new LockableComboBox(parent);
    c->setObjectName(objectName);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

// One digit gets a leading zero: 7 gives "07", while 12 stays "12".
QString twoDigitList(int n) {
    return n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

// A stored list position that the list does not hold shows as no choice.
void choose(QComboBox* list, qint64 position) {
    // Example: a line list holds 00 to 43, so a stored position of 44 shows as no choice (-1).
    list->setCurrentIndex(position >= 0 && position < list->count() ? int(position) : -1);
}

// No choice (-1) is treated as the first item, position 0.
int chosen(const QComboBox* list) {
    return std::max(list->currentIndex(), 0);
}

QString shortDate(QDate date) {
    // Dates always use the Japanese short format, whatever the system locale is.
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(date, QLocale::ShortFormat);
}

// RAII flag for the registration, so nothing else runs while its check yields to events.
class BusyGuard {
public:
    explicit BusyGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = false; }
    // Copying is deleted so that only one guard resets the flag.
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

// m_book is the book shared through windows. The controls are built once here, and load fills
// them.
PurchaseCardWindow::PurchaseCardWindow(Windows& windows)
    : m_windows(windows), m_book(windows.purchases()) {
    setObjectName(QStringLiteral("MyData"));
    setWindowTitle(QStringLiteral("購入履歴"));
    buildControls();
}

PurchaseCardWindow::~PurchaseCardWindow() = default;

void PurchaseCardWindow::buildControls() {
    Label8 = makeLabel(this, QStringLiteral("Label8"), QStringLiteral("　購入履歴"));
    // The title is bold and 1.2 times the label's normal size.
    QFont titleFont = Label8->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    Label8->setFont(titleFont);
    for (int i = 0; i < 2; ++i)
        Card[i] = makeLabel(this, name("Card", i), QString());

    Frame1 = new QGroupBox(QStringLiteral("購入カード"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    // The positions in Label1 are sparse: 0 to 6 are field captions and 10 to 14 are the captions
    // of the five lines; positions 4 and 7 to 9 get no label here.
    const std::pair<int, const char*> captions[] = {
        {0, "購入日："}, {1, "抽選回："},   {2, "継続回数："}, {3, "金額："},
        {5, "各口数："}, {6, "購入番号："}, {10, "A枠"},       {11, "Ｂ枠"},
        {12, "Ｃ枠"},    {13, "Ｄ枠"},      {14, "Ｅ枠"},
    };
    for (const auto& [i, text] : captions)
        Label1[i] = makeLabel(Frame1, name("Label1", i), QString::fromUtf8(text));

    const char* dateParts[] = {"購入日 年", "購入日 月", "購入日 日"};
    for (int i = 0; i < 3; ++i) {
        Combo7[i] = makeList(Frame1, name("Combo7", i));
        Combo7[i]->setAccessibleName(QString::fromUtf8(dateParts[i]));
    }
    Text1[0] = new QLineEdit(Frame1);
    Text1[0]->setObjectName(name("Text1", 0));
    Text1[0]->setAccessibleName(QStringLiteral("抽選回"));
    Text1[0]->setMaximumWidth(twips(900));
    Label2 = makeLabel(Frame1, QStringLiteral("Label2"), QString());
    LuckyDay = makeLabel(Frame1, QStringLiteral("LuckyDay"), QString());
    Check1 = new QCheckBox(QStringLiteral("継続購入の場合にチェック"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label3 = makeLabel(Frame1, QStringLiteral("Label3"),
                       QStringLiteral("　継続購入の場合、抽選回欄には\n"
                                      "　スタートの抽選回を入力してください"));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Lines A to E use Combo1, Combo2, Combo4, Combo5 and Combo6 in that order, the same order as
    // lineLists.
    LockableComboBox** lines[] = {Combo1, Combo2, Combo4, Combo5, Combo6};
    const char* lineNames[] = {"Combo1", "Combo2", "Combo4", "Combo5", "Combo6"};
    for (int k = 0; k < CardLineCount; ++k)
        for (int i = 0; i < LineNumberCount; ++i)
            lines[k][i] = makeList(Frame1, name(lineNames[k], i));
    // The lists stand in rows without captions of their own: each says its line and place.
    const char* lineLetters[] = {"A", "B", "C", "D", "E"};
    for (int k = 0; k < CardLineCount; ++k)
        for (int i = 0; i < LineNumberCount; ++i)
            lines[k][i]->setAccessibleName(
                QStringLiteral("%1枠 %2番目").arg(QLatin1String(lineLetters[k])).arg(i + 1));
    for (int i = 0; i < 2; ++i)
        Combo3[i] = makeList(Frame1, name("Combo3", i));
    Combo3[0]->setAccessibleName(QStringLiteral("各口数"));
    Combo3[1]->setAccessibleName(QStringLiteral("継続回数"));
    // The amount is only displayed and never typed; Keizoku fills it.
    Text2 = new QLineEdit(QStringLiteral("0.-"), Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAccessibleName(QStringLiteral("金額"));
    Text2->setReadOnly(true);
    Text2->setAlignment(Qt::AlignRight);
    Text2->setMaximumWidth(twips(1800));

    // The winning check frames the line it is judging with this.
    Shape1 = new QFrame(Frame1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 2px solid #FF0000; }"));
    // The frame lets mouse input pass, so clicks still reach the lists it lies over.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* grid = new QGridLayout(Frame1);
    grid->setContentsMargins(twips(90), twips(60), twips(90), twips(60));
    grid->setHorizontalSpacing(twips(45));
    grid->setVerticalSpacing(twips(30));
    auto* date = new QHBoxLayout;
    for (auto* c : Combo7)
        date->addWidget(c);
    date->addStretch(1);
    grid->addWidget(Label1[0], 0, 0);
    // Column 0 holds the captions, and the fields span columns 1 to 6.
    grid->addLayout(date, 0, 1, 1, 6);
    auto* draw = new QHBoxLayout;
    draw->addWidget(Text1[0]);
    draw->addWidget(Label2);
    draw->addWidget(LuckyDay);
    draw->addStretch(1);
    grid->addWidget(Label1[1], 1, 0);
    grid->addLayout(draw, 1, 1, 1, 6);
    grid->addWidget(Check1, 2, 0, 1, 7);
    grid->addWidget(Label1[6], 3, 0, 1, 7);
    // Line k (0-based) sits in grid row 4+k, so the hint placed at rows 5 to 8 lies over lines B
    // to E.
    for (int k = 0; k < CardLineCount; ++k) {
        grid->addWidget(Label1[10 + k], 4 + k, 0, Qt::AlignRight);
        for (int i = 0; i < LineNumberCount; ++i)
            grid->addWidget(lines[k][i], 4 + k, 1 + i);
    }
    // The hint takes the place of lines B–E, which a continuous purchase hides.
    grid->addWidget(Label3, 5, 0, 4, 7);
    auto* units = new QHBoxLayout;
    units->addWidget(Combo3[0]);
    units->addSpacing(twips(240));
    units->addWidget(Label1[2]);
    units->addWidget(Combo3[1]);
    units->addStretch(1);
    // The units and the continuation count share row 9, below the five lines.
    grid->addWidget(Label1[5], 9, 0);
    grid->addLayout(units, 9, 1, 1, 6);
    grid->addWidget(Label1[3], 10, 0);
    grid->addWidget(Text2, 10, 1, 1, 6, Qt::AlignLeft);

    // The buttons sit at fixed places under the card, the way the form has always had them.
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // The height holds two button rows: three gaps of 60 and two heights of 375 make 870 twips.
    buttons->setFixedHeight(twipsToPixelsY(ButtonRowTop * 3 + ButtonHeight * 2));
    // The buttons have no layout; load places each one at fixed coordinates.
    CmdAdd = makeButton(buttons, QStringLiteral("CmdAdd"), QStringLiteral("登録"));
    ComChg = makeButton(buttons, QStringLiteral("ComChg"), QStringLiteral("訂正"));
    ComDel = makeButton(buttons, QStringLiteral("ComDel"), QStringLiteral("削除"));
    ComMoney = makeButton(buttons, QStringLiteral("ComMoney"), QStringLiteral("金額詳細"));
    PrintMyData = makeButton(buttons, QStringLiteral("PrintMyData"), QStringLiteral("データ印刷"));
    ComMyTable = makeButton(buttons, QStringLiteral("ComMyTable"), QStringLiteral("購入一覧"));
    Rew1 = makeButton(buttons, QStringLiteral("Rew1"), QStringLiteral("<<戻る"));
    Next1 = makeButton(buttons, QStringLiteral("Next1"), QStringLiteral("次へ>>"));
    Close = makeButton(buttons, QStringLiteral("Close"), QStringLiteral("閉じる"));

    auto* header = new QHBoxLayout;
    header->addWidget(Label8);
    header->addStretch(1);
    header->addWidget(Card[0]);
    header->addSpacing(twips(120));
    header->addWidget(Card[1]);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(90), twips(60), twips(90), twips(30));
    layout->setSpacing(twips(45));
    layout->addLayout(header);
    layout->addWidget(Frame1, 1);
    layout->addWidget(buttons);

    connect(CmdAdd, &QPushButton::clicked, this, &PurchaseCardWindow::CmdAdd_Click);
    connect(ComChg, &QPushButton::clicked, this, &PurchaseCardWindow::ComChg_Click);
    connect(ComDel, &QPushButton::clicked, this, &PurchaseCardWindow::ComDel_Click);
    connect(ComMoney, &QPushButton::clicked, this, &PurchaseCardWindow::ComMoney_Click);
    connect(PrintMyData, &QPushButton::clicked, this, &PurchaseCardWindow::PrintMyData_Click);
    connect(Rew1, &QPushButton::clicked, this, &PurchaseCardWindow::Rew1_Click);
    connect(Next1, &QPushButton::clicked, this, &PurchaseCardWindow::Next1_Click);
    connect(Close, &QPushButton::clicked, this, &PurchaseCardWindow::Close_Click);
    connect(Check1, &QCheckBox::toggled, this, &PurchaseCardWindow::Check1_Click);
    // Each change of the draw text runs the full-width and digits check.
    connect(Text1[0], &QLineEdit::textChanged, this, &PurchaseCardWindow::Text1_Change);
    // ComMyTable ("購入一覧") has never had an action.
}

// Maps line numbers 1 to 5 to their list arrays; any other k falls through to Combo6, line E.
LockableComboBox* const* PurchaseCardWindow::lineLists(int k) const {
    switch (k) {
    case 1:
        return Combo1;
    case 2:
        return Combo2;
    case 3:
        return Combo4;
    case 4:
        return Combo5;
    default:
        return Combo6;
    }
}

void PurchaseCardWindow::load() {
    resize(twipsToPixelsX(5745), twipsToPixelsY(5400));
    Shape1->setVisible(false);
    // Row 0 starts at 60 twips and row 1 at 60 + 435 = 495 twips.
    const auto place = [](QPushButton* b, int left, int row, int width) {
        b->setGeometry(twipsToPixelsX(left),
                       twipsToPixelsY(ButtonRowTop + row * (ButtonRowTop + ButtonHeight)),
                       twipsToPixelsX(width), twipsToPixelsY(ButtonHeight));
    };
    place(Rew1, 60, 0, 860);
    place(ComMoney, 960, 0, 1040);
    // CmdAdd and ComChg share one place; the state setters keep only one of them visible.
    place(CmdAdd, 2040, 0, 800);
    place(ComChg, 2040, 0, 800);
    place(ComDel, 2880, 0, 800);
    place(Next1, 3720, 0, 860);
    place(PrintMyData, 960, 1, 1040);
    place(ComMyTable, 2040, 1, 1040);
    place(Close, 4620, 1, 900);

    // The lists are filled before any position is chosen in them.
    Sub_ComboSetUp();
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < LineNumberCount; ++i)
            lineLists(k)[i]->setCurrentIndex(0);
    // The continuation controls and the hint start hidden; Check1_Click shows them.
    Combo3[1]->setVisible(false);
    Label1[2]->setVisible(false);
    Label3->setVisible(false);

    // Loading emits the book's change signals; problems are reported only after the form shows the
    // data.
    const CardStore::LoadReport report = m_book.load();
    // With no cards, index 1 is the new card; otherwise the last card, at index cardCount, is
    // shown.
    if (m_book.cardCount() == 0) {
        m_book.setCurrentIndex(1);
        newData();
        Card[0]->setText(QStringLiteral("No.　") + QStringLiteral("新規登録"));
        Card[1]->setText(cardCounterText(0));
    } else {
        m_book.setCurrentIndex(m_book.cardCount());
        GetData();
        showCardHeader();
    }
    Keizoku();
    reportLoad(report);
}

void PurchaseCardWindow::reportLoad(const CardStore::LoadReport& report) {
    // Each file gets at most one message. Too many cards comes before an unreadable file, and that
    // comes before a cut-off last record.
    const auto one = [this](const CardStore::FileLoad& f, const QString& path) {
        const QString file = QFileInfo(path).fileName();
        if (f.tooMany) {
            m_windows.ask(
                this,
                QStringLiteral("「%1」のカードが多すぎます。\n先頭の%2件だけを表示します。"
                               "このファイルには保存しません。")
                    .arg(file)
                    .arg(PurchaseBook::MaxCards),
                MsgIcon::Critical);
        } else if (f.kept) {
            // A RecordRead carrying only the status is enough for describeReadFailure.
            RecordRead read;
            read.status = f.status;
            m_windows.ask(this,
                          QStringLiteral("「%1」を読み込めませんでした。\n%2\n"
                                         "このファイルは書き換えません。")
                              .arg(file, describeReadFailure(read)),
                          MsgIcon::Critical);
        } else if (f.status == ReadStatus::Truncated) {
            // A cut-off file that is not kept only warns, with the number of records that could be
            // read.
            m_windows.ask(this,
                          QStringLiteral("「%1」の最後のデータが途中で切れています。\n"
                                         "読み込めた%2件を使います。")
                              .arg(file)
                              .arg(f.count),
                          MsgIcon::Warning);
        }
    };
    one(report.cards, m_book.cardPath());
    one(report.results, m_book.resultPath());
}

void PurchaseCardWindow::reportWriteFailure(const QString& path) {
    m_windows.ask(this, writeFailureText(path), MsgIcon::Critical);
}

// Each failed file gets its own message, so both messages may appear.
void PurchaseCardWindow::reportWrites(const PurchaseBook::Written& written) {
    if (!written.cards)
        reportWriteFailure(m_book.cardPath());
    if (!written.results)
        reportWriteFailure(m_book.resultPath());
}

void PurchaseCardWindow::Sub_ComboSetUp() {
    // The year list reaches the coming year, however far that is from the first draw year.
    const int lastYear = std::max(2010, m_windows.services().clock->today().year() + 1);
    for (int y = 2000; y <= lastYear; ++y)
        Combo7[0]->addItem(QString::number(y));
    // A month or day position is the value minus one: position 0 is "01".
    for (int m = 1; m <= 12; ++m)
        Combo7[1]->addItem(twoDigitList(m));
    for (int d = 1; d <= 31; ++d)
        Combo7[2]->addItem(twoDigitList(d));
    // Units run from 1 to 10 and continuation draws from 1 to 5, so position p means p+1.
    for (int u = 1; u <= 10; ++u)
        Combo3[0]->addItem(QString::number(u));
    for (int c = 1; c <= 5; ++c)
        Combo3[1]->addItem(QString::number(c));
    // Each line list holds 00 to 43, so a list position equals the number shown.
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < LineNumberCount; ++i)
            for (int n = 0; n <= 43; ++n)
                lineLists(k)[i]->addItem(twoDigitList(n));
}

void PurchaseCardWindow::setLineEnabled(int k, bool enabled) {
    for (int i = 0; i < LineNumberCount; ++i)
        lineLists(k)[i]->setEnabled(enabled);
}

// The lock covers the date, the draw, every line and both counts; Check1 and the buttons are set
// by the callers.
void PurchaseCardWindow::setEntriesLocked(bool locked) {
    for (auto* c : Combo7)
        c->setLocked(locked);
    Text1[0]->setReadOnly(locked);
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < LineNumberCount; ++i)
            lineLists(k)[i]->setLocked(locked);
    for (auto* c : Combo3)
        c->setLocked(locked);
}

// Line A is never changed here; only lines B to E are enabled.
void PurchaseCardWindow::ALL_EnTrue() {
    for (int k = 2; k <= CardLineCount; ++k)
        setLineEnabled(k, true);
}

// Unlocks every entry for editing.
void PurchaseCardWindow::ALL_LockedTrue() {
    setEntriesLocked(false);
}

// Locks every entry and disables each of lines B to E that the current card leaves incomplete;
// line A stays enabled.
void PurchaseCardWindow::Zero_EnFalse() {
    setEntriesLocked(true);
    for (int k = 2; k <= CardLineCount; ++k)
        setLineEnabled(k, m_book.currentCard().line(k).complete());
}

// The print button follows enabled only while PrintOptionsAvailable is true.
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

void PurchaseCardWindow::newData() {
    const QDate today = m_windows.services().clock->today();
    // Today's date is turned into list positions. The year list always reaches the next year, so
    // today's year is always present.
    choose(Combo7[0], today.year() - 2000);
    choose(Combo7[1], today.month() - 1);
    choose(Combo7[2], today.day() - 1);
    Text1[0]->clear();
    LuckyDay->clear();
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < LineNumberCount; ++i)
            lineLists(k)[i]->setCurrentIndex(0);
    Combo3[0]->setCurrentIndex(0);
    Combo3[1]->setCurrentIndex(0);
    Combo3[1]->setVisible(false);
    Label1[2]->setVisible(false);
    Check1->setEnabled(true);
    Check1->setChecked(false);
    ALL_EnTrue();
    ALL_LockedTrue();
    CmdAdd->setVisible(true);
    ComChg->setVisible(false);
    ComDel->setVisible(false);
    // Money details and printing stay off until a card is stored.
    setPrintAndMoneyEnabled(false);
    Text2->setText(QStringLiteral("0.-"));
}

// Shows the book's current card in the form, then locks it and switches to the showing state.
void PurchaseCardWindow::GetData() {
    const PurchaseCard& c = m_book.currentCard();
    choose(Combo7[0], c.field(PurchaseCard::YearPos));
    choose(Combo7[1], c.field(PurchaseCard::MonthPos));
    choose(Combo7[2], c.field(PurchaseCard::DayPos));
    {
        // The stored number is shown as it is, without the typing check.
        const QSignalBlocker quiet(Text1[0]);
        Text1[0]->setText(QString::number(c.field(PurchaseCard::Draw)));
    }
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < LineNumberCount; ++i)
            choose(lineLists(k)[i], c.field(PurchaseCard::firstFieldOf(k) + i));
    choose(Combo3[0], c.field(PurchaseCard::UnitsPos));
    choose(Combo3[1], c.field(PurchaseCard::DrawsPos));
    // Setting the box emits toggled only when its state changes, which runs Check1_Click and shows
    // or hides lines B to E.
    Check1->setChecked(c.field(PurchaseCard::Continuous) != 0);
    // LuckyDay shows ", " and the short date, or nothing when the card's draw has no date.
    const QDate day = m_book.currentDrawDate();
    LuckyDay->setText(day.isValid() ? QStringLiteral(", ") + shortDate(day) + QLatin1Char(' ')
                                    : QString());
    // Keizoku runs after the count lists are set, so the span uses the stored continuation count.
    Keizoku();
    Zero_EnFalse();
    setShowingState();
}

void PurchaseCardWindow::Keizoku() {
    const QString typed = Text1[0]->text();
    // The typed draw and the chosen continuation position give the span text; no choice counts as
    // position 0.
    Label2->setText(drawSpanText(typed, chosen(Combo3[1])));
    // The amount is refreshed only for a stored card with a draw; a new card keeps the "0.-" that
    // newData set.
    if (!typed.isEmpty() && m_book.currentIsStored())
        Text2->setText(amountText(m_book.currentCard().amount()));
}

void PurchaseCardWindow::Check1_Click() {
    const bool continuous = Check1->isChecked();
    Label1[2]->setVisible(continuous);
    Combo3[1]->setVisible(continuous);
    if (!continuous)
        Combo3[0]->setEnabled(true);
    Keizoku();
    // The hint appears over lines B to E when they are hidden.
    Label3->setVisible(continuous);
    // All five line captions hide, but only the lists of lines B to E; line A stays for the
    // numbers.
    for (int k = 0; k < CardLineCount; ++k)
        Label1[10 + k]->setVisible(!continuous);
    for (int k = 2; k <= CardLineCount; ++k)
        for (int i = 0; i < LineNumberCount; ++i)
            lineLists(k)[i]->setVisible(!continuous);
}

void PurchaseCardWindow::Text1_Change() {
    QLineEdit* box = Text1[0];
    const QString text = box->text();
    if (text.isEmpty())
        return;
    // Digits typed with a Japanese input method arrive full-width.
    const QString half = toHalfWidth(text);
    // Writing the converted text back runs this handler again with half-width digits, so returning
    // here avoids a second check.
    if (half != text && isDrawDigits(half)) {
        box->setText(half);
        return;
    }
    // A non-digit clears the box; clearing runs the handler again with empty text, and that call
    // returns at once.
    if (!isDrawDigits(text)) {
        m_windows.ask(this, QStringLiteral("数字のみ入力してください"), MsgIcon::Critical);
        box->clear();
    }
}

void PurchaseCardWindow::CmdAdd_Click() {
    if (m_busy)
        return;
    // QPointer notices if the window is destroyed while processEvents runs inside the check.
    const QPointer<PurchaseCardWindow> alive(this);
    // Set before the check, so the other handlers and closing return while events are processed.
    BusyGuard busy(m_busy);

    const PurchaseCard entries = shownCard();
    // The check gets whether a draw was typed, whether this is a new card, and whether the book is
    // full; the callback lets it process events.
    const EntryCheck check =
        checkEntries(entries, !Text1[0]->text().trimmed().isEmpty(), !m_book.currentIsStored(),
                     m_book.full(), [] { QCoreApplication::processEvents(); });
    // Stop if the window was destroyed during the check.
    if (!alive)
        return;
    switch (check.problem) {
    case EntryProblem::None:
        break;
    case EntryProblem::BookFull:
        m_windows.ask(this,
                      QStringLiteral("これ以上カードを登録できません。（%1件まで）")
                          .arg(PurchaseBook::MaxCards),
                      MsgIcon::Critical);
        return;
    case EntryProblem::NoDraw:
        m_windows.ask(this, QStringLiteral("抽選回数を入力してください。"), MsgIcon::Critical);
        return;
    case EntryProblem::FirstLineOpen:
        m_windows.ask(this, QStringLiteral("購入番号を正しく入力してください。"),
                      MsgIcon::Critical);
        return;
    // check.field names the repeated field in the message.
    case EntryProblem::RepeatedNumber:
        m_windows.ask(this,
                      QStringLiteral("同じ番号が入力されています。(code=") +
                          QString::number(check.field) + QLatin1Char(')'),
                      MsgIcon::Critical);
        return;
    }
    // The card stored is the one the duplicate check saw.
    m_book.storeCard(cardFromEntries(entries));
    // DataFile_Add may decline to save; the card stays stored in the book either way.
    DataFile_Add();
    // Show the card as stored (its lines sorted), whether or not it was saved.
    GetData();
}

void PurchaseCardWindow::DataFile_Add() {
    if (m_windows.ask(this, QStringLiteral("データを登録しますか？"), MsgIcon::Question,
                      MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // saveCurrentCard sorts the lines and saves the cards, and writes the results only if the
    // cards were written.
    const PurchaseBook::Written written = m_book.saveCurrentCard();
    // The counter changes only when the cards file was written.
    if (written.cards)
        Card[1]->setText(cardCounterText(m_book.cardCount()));
    reportWrites(written);
}

void PurchaseCardWindow::ComChg_Click() {
    if (m_busy)
        return;
    // Open amount details close before editing starts.
    closeAmountDetails();
    ALL_EnTrue();
    Check1->setEnabled(true);
    ALL_LockedTrue();
    CmdAdd->setVisible(true);
    ComChg->setVisible(false);
    // Delete is offered only for a stored card, not for a new one.
    ComDel->setVisible(m_book.currentIsStored());
    setPrintAndMoneyEnabled(false);
}

void PurchaseCardWindow::ComDel_Click() {
    // A card that is no longer stored (just deleted) cannot be deleted again: that would take
    // away the last stored card instead.
    if (m_busy || !m_book.currentIsStored())
        return;
    // Results unreadable while the cards can still be written: deleting would shift every later
    // card off its results, so deletion is refused.
    if (m_book.resultFileKept() && !m_book.cardFileKept()) {
        m_windows.ask(
            this,
            QStringLiteral("「MyData2.txt」を読み込めなかったため、カードを削除できません。\n"
                           "削除すると、照合結果とカードの対応がずれてしまいます。"),
            MsgIcon::Critical);
        return;
    }
    if (m_windows.ask(this,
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
    // After removal the index is unchanged and may point past the last card; in that case Delete
    // hides.
    ComDel->setVisible(m_book.currentIsStored());
    Next1_Click();
}

void PurchaseCardWindow::showCardHeader() {
    Card[0]->setText(cardNumberText(m_book.currentIndex()));
    Card[1]->setText(cardCounterText(m_book.cardCount()));
}

void PurchaseCardWindow::Rew1_Click() {
    // Paging back stops at card 1.
    if (m_busy || m_book.currentIndex() <= 1)
        return;
    m_book.setCurrentIndex(m_book.currentIndex() - 1);
    GetData();
    Keizoku();
    showCardHeader();
    loadAmountDetails();
}

void PurchaseCardWindow::Next1_Click() {
    // From a new card, where the index is past the count, nothing happens; from the last card the
    // form moves on to a new card.
    if (m_busy || m_book.currentIndex() > m_book.cardCount())
        return;
    if (m_book.currentIndex() == m_book.cardCount()) {
        showNewCard();
        return;
    }
    m_book.setCurrentIndex(m_book.currentIndex() + 1);
    GetData();
    Keizoku();
    showCardHeader();
    loadAmountDetails();
}

void PurchaseCardWindow::showNewCard() {
    newData();
    // The index becomes count+1, the spare record where a new card is built.
    m_book.setCurrentIndex(m_book.cardCount() + 1);
    Card[0]->setText(QStringLiteral("新　規"));
    Card[1]->setText(cardCounterText(m_book.cardCount()));
    closeAmountDetails();
    // An open print options dialog closes when the form moves to a new card.
    if (m_windows.isLoaded(QStringLiteral("frmPrintOption")))
        m_windows.window(QStringLiteral("frmPrintOption"))->close();
}

// Shows a blank new card with the given numbers chosen, where lines[k-1][i] is line k, place i.
// Returns false while a registration is running.
bool PurchaseCardWindow::startNewCard(const CardLines& lines) {
    if (m_busy)
        return false;
    showNewCard();
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < LineNumberCount; ++i)
            choose(lineLists(k)[i], lines[k - 1][i]);
    Keizoku();
    return true;
}

void PurchaseCardWindow::ComMoney_Click() {
    if (m_busy)
        return;
    // The details follow the book themselves.
    QWidget* details = m_windows.window(QStringLiteral("MyData2"));
    details->show();
    details->raise();
}

void PurchaseCardWindow::PrintMyData_Click() {
    if (m_windows.ending())
        return;
    PrintOptionsDialog* options = m_windows.get<PrintOptionsDialog>();
    options->show();
    options->raise();
    options->activateWindow();
    options->configureFor(PrintOptionsDialog::Source::Purchases);
}

void PurchaseCardWindow::Close_Click() {
    // Closing saves the results (see closeEvent).
    close();
}

void PurchaseCardWindow::loadAmountDetails() {
    // Paging has always loaded the details, unseen; once loaded they follow the book.
    m_windows.window(QStringLiteral("MyData2"));
}

void PurchaseCardWindow::closeAmountDetails() {
    // Only a loaded details window is fetched and closed.
    if (QWidget* details = m_windows.isLoaded(QStringLiteral("MyData2"))
                               ? m_windows.window(QStringLiteral("MyData2"))
                               : nullptr)
        details->close();
}

PurchaseCard PurchaseCardWindow::shownCard() const {
    // List positions are stored, not values: year position 0 means 2000 and month position 0 means
    // January.
    PurchaseCard c;
    c.field(PurchaseCard::Number) = m_book.currentIndex();
    c.field(PurchaseCard::YearPos) = Combo7[0]->currentIndex();
    c.field(PurchaseCard::MonthPos) = Combo7[1]->currentIndex();
    c.field(PurchaseCard::DayPos) = Combo7[2]->currentIndex();
    // Full-width digits are converted and spaces trimmed before leadingInteger reads the number.
    c.field(PurchaseCard::Draw) = leadingInteger(toHalfWidth(Text1[0]->text()).trimmed());
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < LineNumberCount; ++i)
            c.field(PurchaseCard::firstFieldOf(k) + i) = lineLists(k)[i]->currentIndex();
    c.field(PurchaseCard::Continuous) = Check1->isChecked() ? 1 : 0;
    c.field(PurchaseCard::UnitsPos) = Combo3[0]->currentIndex();
    c.field(PurchaseCard::DrawsPos) = Combo3[1]->currentIndex();
    return c;
}

// Any k outside 1 to 5 hides the frame.
void PurchaseCardWindow::highlightLine(int k) {
    if (k < 1 || k > CardLineCount) {
        Shape1->setVisible(false);
        return;
    }
    // Only the vertical position changes; placeShape1 sets the x and the size.
    Shape1->move(Shape1->x(), lineLists(k)[0]->y());
    Shape1->setVisible(true);
    Shape1->raise();
}

void PurchaseCardWindow::closeEvent(QCloseEvent* event) {
    // Closing is refused while a registration runs.
    if (m_busy) {
        event->ignore();
        return;
    }
    // The winning check hands its results over without saving them; closing saves them.
    if (!m_book.saveResults())
        reportWriteFailure(m_book.resultPath());
    // The details close and the window closes even when saving the results failed.
    closeAmountDetails();
    event->accept();
}

void PurchaseCardWindow::placeShape1() {
    // As wide as a line with its caption; the winning check moves it to the line's top.
    const QRect first = Label1[10]->geometry();
    const QRect last = Combo1[LineNumberCount - 1]->geometry();
    const int pad = 3;
    // While visible, the frame keeps its y, so a highlighted line stays framed after a resize;
    // while hidden, it goes to line A.
    Shape1->setGeometry(first.left() - pad, Shape1->isVisible() ? Shape1->y() : Combo1[0]->y(),
                        last.right() - first.left() + 2 * pad, last.height() + pad);
    Shape1->raise();
}

void PurchaseCardWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Activating the layout first gives the widgets their geometry before the frame is measured.
    if (layout())
        layout()->activate();
    placeShape1();
}

void PurchaseCardWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The frame is fitted again after every resize, since the captions and lists move with the
    // layout.
    placeShape1();
}

} // namespace kazuna
