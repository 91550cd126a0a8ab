/*
 * Builds a fixed-layout sheet of labels and fills it from the purchase book's current card. The
 * constructor makes the frames and labels at twip positions taken from the Columns and Rows
 * tables. load() refreshes the draw history, loads the purchase book if it is not loaded yet, and
 * connects both objects' change signals to showCurrentCard; it then shows the card and places the
 * value labels. showCurrentCard fills the counts, the cost, the per-row results, which result rows
 * are visible and the prize tally, then calls showMoney. showMoney prices the card against a
 * MoneyBasis that is cached until the draw history changes.
 */
#include "gui/purchases/amountdetailswindow.h"

#include "core/check/cardmoney.h"
#include "core/check/prizemoney.h"
#include "core/common/textrules.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include <limits>

namespace kazuna {

namespace {

// Three columns: amount, results, wins. Positions in twips.
constexpr int RowTop = 900;
constexpr int RowStep = 390;
constexpr int RowHeight = 300;
struct Column {
    int frame, caption, captionWidth, value, valueWidth;
};
// A value label spans value to value + valueWidth, and the unit label follows 30 twips after it;
// for example, column 0 ends its value at 1260 + 630 = 1890, so its unit starts at 1920.
constexpr Column Columns[] = {
    {60, 150, 1110, 1260, 630},
    {2430, 2520, 1110, 3630, 1050},
    {4800, 4890, 900, 5790, 690},
};
constexpr int FrameTop = 420;
constexpr int FrameWidth = 2310;
// The money column stands right of the three columns above.
constexpr int MoneyFrame = 7110;
// 7110 + 2310 + 60 = 9480 twips, which leaves a 60-twip edge right of the money frame.
constexpr int WindowWidth = MoneyFrame + FrameWidth + 60;
constexpr int FrameHeight = 2640;
constexpr int UnitWidth = 300;

// One label index ties a caption (Label1) to its value (Label3), so both arrays are indexed alike.
struct Row {
    int label; // index of Label1 / Label3
    int column;
    int line;
    const char* caption;
    int valueOffset; // the value sits this far above its caption (twips)
};
constexpr Row Rows[] = {
    {0, 0, 0, "組合せ数：", 22}, {1, 0, 1, "口　　　数：", 22}, {2, 0, 2, "継続回数：", 22},
    {8, 0, 3, "購入金額：", 50}, {3, 1, 0, " Ａ 枠：", 24},     {4, 1, 1, " Ｂ 枠：", 24},
    {5, 1, 2, " Ｃ 枠：", 24},   {6, 1, 3, " Ｄ 枠：", 24},     {7, 1, 4, " Ｅ 枠：", 24},
    {9, 2, 0, "１ 等：", 24},    {10, 2, 1, "２ 等：", 24},     {11, 2, 2, "３ 等：", 24},
    {12, 2, 3, "４ 等：", 24},   {13, 2, 4, "５ 等：", 24},
};

// Label4 units and the value labels they follow.
constexpr std::pair<int, const char*> Units[] = {
    {0, "組"}, {1, "口"}, {2, "回"}, {9, "回"}, {10, "回"}, {11, "回"}, {12, "回"}, {13, "回"},
};

// Each value is converted on its own axis: left and width horizontally, top and height vertically.
QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
            twipsToPixelsY(height)};
}

// The window parents the label, so Qt deletes it with the window.
QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    // A double click anywhere closes the window, labels included.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// For example, name("Label1", 3) gives "Label1(3)", so each array slot has its own object name.
QString name(const char* base, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

} // namespace

// Value labels (Label3) get no geometry here; placeLabels sets it when load() runs.
AmountDetailsWindow::AmountDetailsWindow(ProgramContext& program) : m_program(program) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("購入金額詳細"));

    for (int i = 0; i < 3; ++i) {
        Shape1[i] = new QFrame(this);
        Shape1[i]->setObjectName(name("Shape1", i));
        Shape1[i]->setFrameShape(QFrame::StyledPanel);
        Shape1[i]->setFrameShadow(QFrame::Sunken);
        // The three column frames stand at 60, 2430 and 4800 twips, all of the same size.
        Shape1[i]->setGeometry(twipsRect(Columns[i].frame, FrameTop, FrameWidth, FrameHeight));
    }
    Label8 = makeLabel(this, QStringLiteral("Label8"), QString());
    Label8->setGeometry(twipsRect(90, 60, 6900, RowHeight));
    // One bold copy of the default font serves the heading, the captions' values and the money
    // labels.
    QFont bold = Label8->font();
    bold.setBold(true);
    Label8->setFont(bold);

    const char* headings[] = {"金額詳細", " 抽選結果", " 当選回数累計"};
    for (int i = 0; i < 3; ++i) {
        Label2[i] = makeLabel(this, name("Label2", i), QString::fromUtf8(headings[i]));
        Label2[i]->setFont(bold);
        Label2[i]->setGeometry(
            twipsRect(Columns[i].frame + 60, FrameTop + 90, FrameWidth - 120, RowHeight));
    }
    // Captions are placed now; each value label only gets its font and alignment here.
    for (const Row& r : Rows) {
        const Column& c = Columns[r.column];
        Label1[r.label] = makeLabel(this, name("Label1", r.label), QString::fromUtf8(r.caption));
        Label1[r.label]->setGeometry(
            twipsRect(c.caption, RowTop + r.line * RowStep, c.captionWidth, RowHeight));
        Label3[r.label] = makeLabel(this, name("Label3", r.label), QString());
        Label3[r.label]->setFont(bold);
        Label3[r.label]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The amount needs the room of the value and its unit.
    Label3[8]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The result rows show text rather than counts, so they read from the left; counts and tallies
    // keep their right alignment.
    for (int i = 3; i <= 7; ++i)
        Label3[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Each unit takes its caption's vertical place and follows the value's right edge in column 2
    // for tallies (index 9 and up), otherwise in column 0. For example, index 9 gives 5790 + 690 +
    // 30 = 6510 twips.
    for (int u = 0; u < 8; ++u) {
        const auto& [valueIndex, text] = Units[u];
        Label4[u] = makeLabel(this, name("Label4", u), QString::fromUtf8(text));
        const QRect value = Label1[valueIndex]->geometry();
        const Column& c = Columns[valueIndex >= 9 ? 2 : 0];
        Label4[u]->setGeometry(twipsToPixelsX(c.value + c.valueWidth + 30), value.y(),
                               twipsToPixelsX(UnitWidth), value.height());
    }
    // A fourth frame, right of the three columns, holds the money each result row won.
    WonFrame = new QFrame(this);
    WonFrame->setObjectName(QStringLiteral("WonFrame"));
    WonFrame->setFrameShape(QFrame::StyledPanel);
    WonFrame->setFrameShadow(QFrame::Sunken);
    WonFrame->setGeometry(twipsRect(MoneyFrame, FrameTop, FrameWidth, FrameHeight));
    WonHeading = makeLabel(this, QStringLiteral("WonHeading"), QStringLiteral(" 当選金額"));
    WonHeading->setFont(bold);
    WonHeading->setGeometry(twipsRect(MoneyFrame + 60, FrameTop + 90, FrameWidth - 120, RowHeight));
    // Won[k] lines up with result row k: same line, raised 24 twips like the result values'
    // offset.
    for (int k = 0; k < 5; ++k) {
        Won[k] = makeLabel(this, name("Won", k), QString());
        Won[k]->setFont(bold);
        Won[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Won[k]->setGeometry(
            twipsRect(MoneyFrame + 90, RowTop + k * RowStep - 24, FrameWidth - 180, RowHeight));
    }
    WonTotalCaption =
        makeLabel(this, QStringLiteral("WonTotalCaption"), QStringLiteral("合　計："));
    WonTotalCaption->setGeometry(twipsRect(MoneyFrame + 90, RowTop + 5 * RowStep, 900, RowHeight));
    WonTotal = makeLabel(this, QStringLiteral("WonTotal"), QString());
    WonTotal->setFont(bold);
    WonTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    WonTotal->setGeometry(
        twipsRect(MoneyFrame + 90, RowTop + 5 * RowStep - 24, FrameWidth - 180, RowHeight));

    // Kept from the form's design; nothing shows in them.
    for (int i = 0; i < 8; ++i) {
        Label13[i] = makeLabel(this, name("Label13", i), QString());
        Label13[i]->setVisible(false);
    }
}

void AmountDetailsWindow::load() {
    // The money column follows the prize table as the draw history holds it.
    m_program.draws().refresh();
    // A history change drops the cached basis, so the next basis() call rebuilds it before the
    // money is shown again.
    connect(&m_program.draws(), &DrawHistory::changed, this, [this] {
        m_basis.reset();
        showCurrentCard();
    });
    PurchaseBook* book = &m_program.purchases();
    // Opened before the purchase window, the sheet reads the files itself and shows the newest
    // card, as the purchase window would.
    if (!book->isLoaded())
        book->load();
    // Any change of cards, results or the chosen card redraws the whole sheet.
    connect(book, &PurchaseBook::cardsChanged, this, &AmountDetailsWindow::showCurrentCard);
    connect(book, &PurchaseBook::resultsChanged, this, &AmountDetailsWindow::showCurrentCard);
    connect(book, &PurchaseBook::currentChanged, this, &AmountDetailsWindow::showCurrentCard);
    showCurrentCard();
    // Value labels get their geometry only here, after the first fill.
    placeLabels();
}

// A value's top is its row top minus valueOffset. The amount is as wide as the rest of its frame;
// in column 0 that is 60 + 2310 - 60 - 1260 = 1050 twips, against 630 for the other values.
void AmountDetailsWindow::placeLabels() {
    for (const Row& r : Rows) {
        const Column& c = Columns[r.column];
        // The amount has no unit label and takes the rest of its row.
        const int width = r.label == 8 ? c.frame + FrameWidth - 60 - c.value : c.valueWidth;
        Label3[r.label]->setGeometry(
            twipsRect(c.value, RowTop + r.line * RowStep - r.valueOffset, width, RowHeight));
    }
}

void AmountDetailsWindow::showCurrentCard() {
    // The size is reset on every redraw, to 9480 by 3240 twips.
    resize(twipsToPixelsX(WindowWidth), twipsToPixelsY(3240));
    const PurchaseBook& book = m_program.purchases();
    const PurchaseCard& card = book.currentCard();
    const qint64 lines = card.linesUsed();
    const qint64 units = card.units();
    const qint64 drawsCovered = card.draws();

    Label8->setText(QStringLiteral("　【 ") + cardNumberText(book.currentIndex()) +
                    QStringLiteral(" 】"));
    Label3[0]->setText(QLatin1Char(' ') + QString::number(lines));
    Label3[1]->setText(QLatin1Char(' ') + QString::number(units));
    Label3[2]->setText(QLatin1Char(' ') + QString::number(drawsCovered));
    Label3[8]->setText(amountText(purchaseAmount(lines, units, drawsCovered)));

    const CardResult& result = book.currentResult();
    // Result code k goes to Label3[k + 2] through showResult, so code 1 lands in row A.
    for (int k = 1; k <= ResultSlotCount; ++k)
        showResult(k, resultLook(result.code(k)));

    // For a continuous purchase, the result rows are labelled by draw number. For example, a start
    // of 1200 with extra 2 gives draws 1200, 1201 and 1202, and rows 4 and 5 are shown.
    if (card.field(PurchaseCard::Continuous) != 0) {
        // The purchase window's draws list holds five choices; any other stored position shows
        // as its first.
        const qint64 stored = card.field(PurchaseCard::DrawsPos);
        const int extra = stored >= 0 && stored <= 4 ? int(stored) : 0;
        const qint64 start = card.field(PurchaseCard::Draw);
        for (int j = 0; j <= extra; ++j) {
            // A damaged file may hold a draw at the very top of the range.
            const qint64 draw = start > std::numeric_limits<qint64>::max() - j
                                    ? std::numeric_limits<qint64>::max()
                                    : start + j;
            Label1[3 + j]->setText(QStringLiteral("第 ") + QString::number(draw) +
                                   QStringLiteral("回："));
        }
        setRowsBy(extra);
    } else {
        // The A–E captions are written back because an earlier continuous card may have replaced
        // them with draw numbers.
        const char* captions[] = {" Ａ 枠：", " Ｂ 枠：", " Ｃ 枠：", " Ｄ 枠：", " Ｅ 枠："};
        for (int k = 0; k < 5; ++k)
            Label1[3 + k]->setText(QString::fromUtf8(captions[k]));
        // A row for every complete line after A, up to the last one.
        int extra = 0;
        // extra follows the last complete line, not the count of complete lines. With B and D
        // complete, extra is 3, and rows B, C and D all show.
        for (int k = 2; k <= CardLineCount; ++k)
            if (card.line(k).complete())
                extra = k - 1;
        setRowsBy(extra);
    }

    const CardStore::Tally tally = book.tally();
    // prizes[n] is the count for rank n + 1, shown in Label3[9 + n].
    for (int n = 0; n < 5; ++n)
        Label3[9 + n]->setText(QString::number(tally.prizes[n]));
    // showMoney runs last because it copies the visibility of the result rows set above.
    showMoney();
}

void AmountDetailsWindow::showMoney() {
    const PurchaseBook& book = m_program.purchases();
    // Everything is cleared first so that switching cards leaves no old amounts behind.
    for (QLabel* row : Won)
        row->clear();
    WonTotal->clear();
    // Only a stored card has results; a card being entered has won nothing yet.
    if (book.currentIsStored()) {
        const CardResult& result = book.currentResult();
        const CardMoney money = cardMoney(book.currentCard(), result, basis());
        // Only the slots the pricing used are filled; an unchecked result or a zero code leaves
        // its row blank.
        for (int k = 0; k < money.slotsUsed; ++k) {
            if (!result.checked() || result.code(k + 1) == 0)
                continue; // not checked: nothing won yet, nothing to say
            Won[k]->setText(slotMoneyText(money.slots[k]));
        }
        // With nothing known and something still unannounced, only 未発表 shows. Otherwise the yen
        // total shows, with ＋未発表 appended while any amount is unknown; a total of 0 with nothing
        // unknown shows the yen text of 0.
        if (money.total == 0 && money.unknown > 0)
            WonTotal->setText(QStringLiteral("未発表"));
        else
            WonTotal->setText(yenText(money.total) +
                              (money.unknown > 0 ? QStringLiteral("＋未発表") : QString()));
    }
    // isVisibleTo(this) reads visibility relative to the window, so it holds even before the
    // window is shown.
    for (int k = 0; k < 5; ++k)
        Won[k]->setVisible(Label3[3 + k]->isVisibleTo(this));
}

// Built on first use and reused until the draw history's change handler resets m_basis.
const MoneyBasis& AmountDetailsWindow::basis() {
    if (!m_basis)
        m_basis = sharedMoneyBasis(m_program.draws());
    return *m_basis;
}

void AmountDetailsWindow::setRowsBy(qint64 variant) {
    // Variants 0..4 show that many extra result rows; any other leaves the rows as they were.
    if (variant >= 0 && variant <= 4)
        setRows(static_cast<int>(variant));
}

// Row 3 (line A) is never touched here, so it always stays shown. For example, extra 2 shows
// Label1/Label3 4 and 5 and hides 6 and 7.
void AmountDetailsWindow::setRows(int extra) {
    for (int i = 4; i <= 7; ++i) {
        const bool shown = i - 3 <= extra;
        Label1[i]->setVisible(shown);
        Label3[i]->setVisible(shown);
    }
}

void AmountDetailsWindow::showResult(int k, const ResultLook& look) {
    QLabel* value = Label3[k + 2];
    value->setText(look.text);
    QPalette p = value->palette();
    // The default colour comes from the window's palette; only Grey and Red replace it.
    QColor colour = palette().color(QPalette::ButtonText);
    if (look.colour == ResultLook::Colour::Grey)
        colour = QColor(0x80, 0x80, 0x80);
    else if (look.colour == ResultLook::Colour::Red)
        colour = QColor(0xFF, 0x00, 0x00);
    p.setColor(QPalette::WindowText, colour);
    value->setPalette(p);
}

// Labels pass mouse events through, so a double click on any of them also reaches here.
void AmountDetailsWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    close();
}

} // namespace kazuna
