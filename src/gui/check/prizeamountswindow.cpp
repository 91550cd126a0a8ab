#include "gui/check/prizeamountswindow.h"

#include "core/check/typednumber.h"
#include "core/common/textrules.h"
#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "gui/platform/controls.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace kazuna {

namespace {
constexpr int WindowWidth = 4425;
constexpr int SmallHeight = 2400;
constexpr int LargeHeight = 4200;
// placeButtons moves show and close between these two tops, and moveTop treats them as twips.
constexpr int ButtonsTopSmall = 360;
constexpr int ButtonsTopLarge = 3360;

// Value rows: rank r (1..5) on row r - 1, the carry-over on row 5.
constexpr int RowsTop = 1080;
// Row r's top is RowsTop + (r - 1) * RowStep: rank 3 is at 1080 + 720 = 1800, and the carry-over
// row is at 1080 + 5 * 360 = 2880.
constexpr int RowStep = 360;
constexpr int BoxHeight = 330;
constexpr int CaptionLeft = 120;
constexpr int TicketsLeft = 960;
constexpr int TicketsWidth = 1020;
constexpr int YenLabelLeft = 2040;
constexpr int AmountLeft = 2640;
constexpr int AmountWidth = 1680;

// Only the vertical position changes; top is given in twips and turned into pixels here.
void moveTop(QWidget* w, int top) {
    w->move(w->x(), twipsToPixelsY(top));
}

} // namespace

PrizeAmountsWindow::PrizeAmountsWindow(ProgramContext& program)
    : m_program(program), m_windows(program.windows()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("当選金額"));

    Label8 = makeLabel(this, QStringLiteral("Label8"), QStringLiteral("　当選金額"));
    QFont title = Label8->font();
    title.setPointSizeF(title.pointSizeF() * 1.3);
    title.setBold(true);
    Label8->setFont(title);
    place(Label8, 120, 120, 2040, 390);

    // Label1 indices follow this table: 0 and 7 frame the draw input, 1..5 name the ranks, 6 names
    // the carry-over and 8 is the yen sign before its amount.
    static const char16_t* const Captions[9] = {
        u"第",       u"１　等：",           u"２　等：", u"３　等：", u"４　等：",
        u"５　等：", u"キャリーオーバー：", u"回",       u"     ￥"};
    for (int i = 0; i < 9; ++i)
        Label1[i] =
            makeLabel(this, QStringLiteral("Label1(%1)").arg(i), QString::fromUtf16(Captions[i]));
    // Label2(0) becomes the instruction in placePrompt, and 1..5 stand between a rank's winners
    // and its amount.
    for (int i = 0; i < 6; ++i)
        Label2[i] = makeLabel(this, QStringLiteral("Label2(%1)").arg(i),
                              i == 0 ? QString() : QStringLiteral("口　 ￥"));
    // Text1(0) takes the draw number. Rank r shows its winners in Text1(2r - 1) and its amount in
    // Text1(2r), and the carry-over goes in Text1(11). Every box reports edits to checkTypedDraw,
    // which reads only Text1(0).
    for (int i = 0; i < 12; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        if (i > 0) {
            // The values are read from the file; typing into them would change nothing.
            Text1[i]->setReadOnly(true);
            Text1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        connect(Text1[i], &QLineEdit::textChanged, this, &PrizeAmountsWindow::checkTypedDraw);
    }
    Text1[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Input row: 第 [n] 回
    place(Label1[0], CaptionLeft + 120, 630, 240, BoxHeight);
    place(Text1[0], CaptionLeft + 360, 600, 840, BoxHeight + 60);
    place(Label1[7], CaptionLeft + 1260, 630, 300, BoxHeight);

    // Value rows; alignRowLabels lines the captions up with the boxes.
    for (int r = 1; r <= 5; ++r) {
        const int top = RowsTop + (r - 1) * RowStep;
        place(Text1[2 * r - 1], TicketsLeft, top, TicketsWidth, BoxHeight);
        place(Text1[2 * r], AmountLeft, top, AmountWidth, BoxHeight);
        // Captions are 10 twips shorter than the boxes, and alignRowLabels later sets them 10
        // twips below each box's top.
        place(Label1[r], CaptionLeft, top, TicketsLeft - CaptionLeft, BoxHeight - 10);
        place(Label2[r], YenLabelLeft, top, AmountLeft - YenLabelLeft, BoxHeight - 10);
        Label2[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    const int carryTop = RowsTop + 5 * RowStep;
    place(Text1[11], AmountLeft, carryTop, AmountWidth, BoxHeight);
    place(Label1[6], CaptionLeft, carryTop, YenLabelLeft - CaptionLeft, BoxHeight - 10);
    place(Label1[8], YenLabelLeft, carryTop, AmountLeft - YenLabelLeft, BoxHeight - 10);
    Label1[8]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int r = 1; r <= 6; ++r)
        Label1[r]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1(1)"));
    Shape1->setFrameShape(QFrame::Box);
    // A drawn frame, not a control: clicks go through to the window.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lowered under the other children, so the instruction label is drawn on top of the frame.
    Shape1->lower();

    CmdShow = makeButton(this, QStringLiteral("CmdShow"), QStringLiteral("表　示"));
    ComRew = makeButton(this, QStringLiteral("ComRew"), QStringLiteral("<<戻る"));
    ComNext = makeButton(this, QStringLiteral("ComNext"), QStringLiteral("次へ>>"));
    CmdClose = makeButton(this, QStringLiteral("CmdClose"), QStringLiteral("閉じる"));
    ComHaitouTable = makeButton(this, QStringLiteral("ComHaitouTable"), QStringLiteral("金額一覧"));
    place(CmdShow, 2280, ButtonsTopSmall, 960, 420);
    place(CmdClose, 3330, ButtonsTopSmall, 960, 420);
    // Back and next take the place of show and close once the window is enlarged.
    place(ComRew, 2280, ButtonsTopSmall, 960, 420);
    place(ComNext, 3330, ButtonsTopSmall, 960, 420);
    place(ComHaitouTable, CaptionLeft + 120, ButtonsTopLarge, 1200, 420);
    // They are enabled only once showTypedDraw has shown a draw, and clearAmounts disables them
    // again.
    ComRew->setEnabled(false);
    ComNext->setEnabled(false);

    connect(CmdShow, &QPushButton::clicked, this, &PrizeAmountsWindow::showTypedDraw);
    connect(ComRew, &QPushButton::clicked, this, &PrizeAmountsWindow::showPreviousDraw);
    connect(ComNext, &QPushButton::clicked, this, &PrizeAmountsWindow::showNextDraw);
    connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ComHaitouTable, &QPushButton::clicked, this,
            [this] { m_windows.show(forms::PrizeList); });
}

void PrizeAmountsWindow::load() {
    reloadPrizes();
    setFixedSize(twipsToPixelsX(WindowWidth), twipsToPixelsY(SmallHeight));
    placeButtons(false);
    placePrompt();
    // Reads the boxes' positions, so it has to run after the constructor has placed them.
    alignRowLabels();
    showPrompt();
}

void PrizeAmountsWindow::showDraw(const QString& draw) {
    // setText emits textChanged, so checkTypedDraw has stored the number in m_current before
    // showTypedDraw reads it.
    Text1[0]->setText(draw);
    showTypedDraw();
}

void PrizeAmountsWindow::reloadPrizes() {
    DrawHistory& history = m_program.draws();
    history.refresh();
    // A missing file is not reported here; only a damaged one is.
    if (!history.prizeFileDamaged())
        return;
    // The window still works with whatever complete records there were.
    QString text = history.prizeProblem();
    // When some complete records are left, the message adds up to which draw the amounts can still
    // be shown.
    if (prizes().count() > 0)
        text += QStringLiteral("\n第%1回までの当選金額を表示します。").arg(prizes().count());
    m_program.ask(this, text, MsgIcon::Critical);
}

const PrizeTable& PrizeAmountsWindow::prizes() const {
    return m_program.draws().prizes();
}

void PrizeAmountsWindow::placePrompt() {
    place(Shape1, 480, 1080, 3480, 960);
    place(Label2[0], 720, 1200, 3000, 720);
    Label2[0]->setWordWrap(true);
    Label2[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette orange = Label2[0]->palette();
    orange.setColor(QPalette::WindowText, QColor(0xFF, 0x80, 0x00));
    Label2[0]->setPalette(orange);
    Label2[0]->setText(
        QStringLiteral("テキストボックスにご覧になりたい抽選回数を入力してください！！"));
}

void PrizeAmountsWindow::alignRowLabels() {
    for (int r = 1; r <= 5; ++r) {
        // Each caption goes 10 twips below the top of its row's box, whatever pixel position the
        // conversion gave that box.
        const int top = Text1[2 * r - 1]->y() + twipsToPixelsY(10);
        Label1[r]->move(Label1[r]->x(), top);
        Label2[r]->move(Label2[r]->x(), top);
    }
    const int carryTop = Text1[11]->y() + twipsToPixelsY(10);
    Label1[6]->move(Label1[6]->x(), carryTop);
    Label1[8]->move(Label1[8]->x(), carryTop);
}

void PrizeAmountsWindow::showAmountBoxes() {
    // Indices 0 and 7 are left alone, so 第 and 回 around the input stay visible in both states.
    for (int i : {1, 2, 3, 4, 5, 6, 8})
        Label1[i]->setVisible(true);
    for (int r = 1; r <= 5; ++r)
        Label2[r]->setVisible(true);
    for (int k = 1; k <= 11; ++k)
        Text1[k]->setVisible(true);
    Label2[0]->setVisible(false);
    Shape1->setVisible(false);
}

void PrizeAmountsWindow::showPrompt() {
    for (int i : {1, 2, 3, 4, 5, 6, 8})
        Label1[i]->setVisible(false);
    for (int r = 1; r <= 5; ++r)
        Label2[r]->setVisible(false);
    for (int k = 1; k <= 11; ++k)
        Text1[k]->setVisible(false);
    Label2[0]->setVisible(true);
    Shape1->setVisible(true);
}

void PrizeAmountsWindow::placeButtons(bool enlarged) {
    // Back and next keep their place from the constructor at ButtonsTopSmall and appear only when
    // enlarged, and by then show and close have moved down to ButtonsTopLarge, so the two pairs
    // never overlap.
    const int top = enlarged ? ButtonsTopLarge : ButtonsTopSmall;
    moveTop(CmdShow, top);
    moveTop(CmdClose, top);
    ComRew->setVisible(enlarged);
    ComNext->setVisible(enlarged);
}

void PrizeAmountsWindow::showTypedDraw() {
    // The box is tested for emptiness, but the draw number itself comes from m_current.
    if (Text1[0]->text().isEmpty()) {
        m_program.ask(this, QStringLiteral("抽選回数を入力してください。"), MsgIcon::Information);
        return;
    }
    // Zero and negative numbers are refused like numbers past the last draw: the table only
    // holds draws 1..count.
    const qint64 draw = leadingInteger(m_current);
    // On failure the message gives the range 1..count, and clearAmounts resets the boxes and the
    // title while the window keeps its current size.
    if (!prizes().has(draw)) {
        m_program.ask(this,
                      QStringLiteral("選択できる抽選回数は「 1 から %1 まで」の数字です")
                          .arg(prizes().count()),
                      MsgIcon::Information);
        clearAmounts();
        return;
    }
    showAmountBoxes();
    setFixedSize(twipsToPixelsX(WindowWidth), twipsToPixelsY(LargeHeight));
    placeButtons(true);
    fillAmounts();
    ComRew->setEnabled(true);
    ComNext->setEnabled(true);
}

void PrizeAmountsWindow::fillAmounts() {
    const qint64 draw = leadingInteger(m_current);
    if (!prizes().has(draw))
        return;
    // Prize field f lands in box f - 2, so the boxes follow the prize table's field order from
    // FirstShown to CarryOver.
    for (int f = PrizeTable::FirstShown; f <= PrizeTable::CarryOver; ++f)
        Text1[f - 2]->setText(prizes().shownText(draw, f));
    const QString date = DrawCalendar::dateText(int(draw));
    // When the draw has no known date, the title stays plain.
    setWindowTitle(date.isEmpty() ? QStringLiteral("当選金額")
                                  : QStringLiteral("当選金額　第%1回　%2").arg(draw).arg(date));
}

void PrizeAmountsWindow::clearAmounts() {
    Text1[0]->clear();
    setWindowTitle(QStringLiteral("当選金額"));
    for (int k = 1; k <= 11; ++k)
        Text1[k]->setText(QStringLiteral("--"));
    ComRew->setEnabled(false);
    ComNext->setEnabled(false);
}

void PrizeAmountsWindow::checkTypedDraw() {
    const QString text = Text1[0]->text();
    if (text.isEmpty())
        return;
    if (typedInt16(text)) {
        // Stored trimmed and passed through toHalfWidth; the box itself keeps the text as it was
        // typed.
        m_current = toHalfWidth(text).trimmed();
        return;
    }
    m_program.ask(this, QStringLiteral("数字のみ入力してください"), MsgIcon::Critical);
    // Clearing runs this slot again with empty text, which returns at the first test.
    Text1[0]->clear();
}

void PrizeAmountsWindow::step(int delta) {
    if (m_current.isEmpty())
        return;
    // From draw 1, back gives 0, which has() refuses, so nothing changes.
    const qint64 next = leadingInteger(m_current) + delta;
    // The edges of the table stay where they are. A number typed but not yet shown may lie
    // outside the table; stepping from it goes nowhere either.
    if (!prizes().has(next))
        return;
    // setText runs checkTypedDraw again, which updates m_current to the new number before
    // fillAmounts reads it.
    Text1[0]->setText(QString::number(next));
    fillAmounts();
}

void PrizeAmountsWindow::showPreviousDraw() {
    step(-1);
}

void PrizeAmountsWindow::showNextDraw() {
    step(+1);
}

void PrizeAmountsWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the window's own background closes it, not its labels or boxes.
    if (!childAt(event->position().toPoint())) {
        close();
        return;
    }
    // Over a child, the default handling runs instead.
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace kazuna
