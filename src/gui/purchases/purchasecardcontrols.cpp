// The purchase card window's controls: made, named and laid out once when the window is built,
// and the lists filled with their choices.
#include "gui/purchases/purchasecardwindow.h"
#include "gui/shell/formnames.h"

#include "gui/platform/controls.h"
#include "gui/platform/twips.h"
#include "gui/purchases/lockablecombobox.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kazuna {

namespace {

// For example, name("Combo7", 2) gives "Combo7(2)".
QString name(const char* base, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

// Each list sizes itself to its widest entry and starts unlocked.
LockableComboBox* makeList(QWidget* parent, const QString& objectName) {
    auto* c = new LockableComboBox(parent);
    c->setObjectName(objectName);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

// Pads below ten: 7 gives "07", 12 gives "12".
QString twoDigitList(int n) {
    return n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

} // namespace

// Creates every control, lays them out and connects their signals. fillLists and lineLists work on
// the arrays made here, so this must run first.
void PurchaseCardWindow::buildControls() {
    Label8 = makeLabel(this, QStringLiteral("Label8"), QStringLiteral("　購入履歴"));
    QFont titleFont = Label8->font();
    titleFont.setBold(true);
    // The title is 1.2 times the default size and bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    Label8->setFont(titleFont);
    for (int i = 0; i < 2; ++i)
        Card[i] = makeLabel(this, name("Card", i), QString());

    Frame1 = new QGroupBox(QStringLiteral("購入カード"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    // Only these eleven Label1 slots are made: 10..14 caption the lines A–E, and 4 and 7..9 are
    // not created here.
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

    LockableComboBox** lines[] = {Combo1, Combo2, Combo4, Combo5, Combo6};
    const char* lineNames[] = {"Combo1", "Combo2", "Combo4", "Combo5", "Combo6"};
    for (int k = 0; k < CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            lines[k][i] = makeList(Frame1, name(lineNames[k], i));
    // The lists stand in rows without captions of their own: each says its line and place.
    const char* lineLetters[] = {"A", "B", "C", "D", "E"};
    // For example, k = 1 and i = 2 give the accessible name "B枠 3番目".
    for (int k = 0; k < CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            lines[k][i]->setAccessibleName(
                QStringLiteral("%1枠 %2番目").arg(QLatin1String(lineLetters[k])).arg(i + 1));
    for (int i = 0; i < 2; ++i)
        Combo3[i] = makeList(Frame1, name("Combo3", i));
    Combo3[0]->setAccessibleName(QStringLiteral("各口数"));
    Combo3[1]->setAccessibleName(QStringLiteral("継続回数"));
    // Read-only, so the amount is only ever written from code; it starts as "0.-".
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
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Grid rows: 0 date, 1 draw, 2 continuation box, 3 purchase number caption, 4..8 lines A–E, 9
    // units and continuation count, 10 amount. Column 0 holds captions, and the number lists take
    // columns 1 onward.
    auto* grid = new QGridLayout(Frame1);
    grid->setContentsMargins(twips(90), twips(60), twips(90), twips(60));
    grid->setHorizontalSpacing(twips(45));
    grid->setVerticalSpacing(twips(30));
    auto* date = new QHBoxLayout;
    for (auto* c : Combo7)
        date->addWidget(c);
    date->addStretch(1);
    grid->addWidget(Label1[0], 0, 0);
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
    for (int k = 0; k < CardLineCount; ++k) {
        grid->addWidget(Label1[10 + k], 4 + k, 0, Qt::AlignRight);
        for (int i = 0; i < MainNumberCount; ++i)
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
    grid->addWidget(Label1[5], 9, 0);
    grid->addLayout(units, 9, 1, 1, 6);
    grid->addWidget(Label1[3], 10, 0);
    grid->addWidget(Text2, 10, 1, 1, 6, Qt::AlignLeft);

    // The buttons sit at fixed places under the card, the way the form has always had them.
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // The strip's height is fixed in twips, and the buttons are added to it without a layout, so
    // this height alone reserves their room.
    buttons->setFixedHeight(twipsToPixelsY(ButtonRowTop * 3 + ButtonHeight * 2));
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
    // The window stacks the header, the card frame and the button strip.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(90), twips(60), twips(90), twips(30));
    layout->setSpacing(twips(45));
    layout->addLayout(header);
    // Stretch 1 gives the card frame any extra height, while the header and buttons keep their own
    // size.
    layout->addWidget(Frame1, 1);
    layout->addWidget(buttons);

    connect(CmdAdd, &QPushButton::clicked, this, &PurchaseCardWindow::registerCard);
    connect(ComChg, &QPushButton::clicked, this, &PurchaseCardWindow::startCorrection);
    connect(ComDel, &QPushButton::clicked, this, &PurchaseCardWindow::deleteCard);
    connect(ComMoney, &QPushButton::clicked, this, &PurchaseCardWindow::showAmountDetails);
    connect(PrintMyData, &QPushButton::clicked, this, &PurchaseCardWindow::openPrintOptions);
    connect(Rew1, &QPushButton::clicked, this, &PurchaseCardWindow::showPreviousCard);
    connect(Next1, &QPushButton::clicked, this, &PurchaseCardWindow::showNextCard);
    connect(Close, &QPushButton::clicked, this, &PurchaseCardWindow::closeWindow);
    connect(Check1, &QCheckBox::toggled, this, &PurchaseCardWindow::followContinuousBox);
    connect(Text1[0], &QLineEdit::textChanged, this, &PurchaseCardWindow::checkTypedDraw);
    // The purchase ledger is opened by form name through the window registry rather than by a slot
    // of this window.
    connect(ComMyTable, &QPushButton::clicked, this,
            [this] { m_windows.show(forms::PurchaseLedger); });
}

// Maps line numbers 1..5 to their arrays and skips Combo3. Any other k, 0 or 6 included, falls to
// Combo6.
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

// Items are appended, so this runs once after buildControls; a second call would list every choice
// twice.
void PurchaseCardWindow::fillLists() {
    // The year list reaches the coming year, however far that is from the first draw year.
    const int lastYear = std::max(2010, m_program.services().clock->today().year() + 1);
    // Years run from 2000 through the larger of 2010 and next year.
    for (int y = 2000; y <= lastYear; ++y)
        Combo7[0]->addItem(QString::number(y));
    for (int m = 1; m <= 12; ++m)
        Combo7[1]->addItem(twoDigitList(m));
    for (int d = 1; d <= 31; ++d)
        Combo7[2]->addItem(twoDigitList(d));
    // Both lists start at 1, so an item's index is its value minus one.
    for (int u = 1; u <= 10; ++u)
        Combo3[0]->addItem(QString::number(u));
    for (int c = 1; c <= 5; ++c)
        Combo3[1]->addItem(QString::number(c));
    // Numbers start at 0 ("00"), so each list's index equals the number it shows.
    for (int k = 1; k <= CardLineCount; ++k)
        for (int i = 0; i < MainNumberCount; ++i)
            for (int n = 0; n <= HighestNumber; ++n)
                lineLists(k)[i]->addItem(twoDigitList(n));
}

} // namespace kazuna
