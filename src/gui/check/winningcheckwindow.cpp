/*
 * Checks winning numbers in two modes: a typed draw and line in manual mode, or the card shown in
 * the purchase window in history mode, chosen by the Check1 box. Ticking the box
 * (followHistoryBox) opens the purchase window and swaps Text1 for Label7; closing that window
 * unticks it. runCheck sends each check to checkTypedLine or checkShownCard. Both use showDraw to
 * load the draw's numbers into m_drawn and announce to show the rank. History results go into the
 * purchase book, which saves them when a card is finished. Missing draws make reloadHistory read
 * the draw file again before reportMissingDraw tells the user.
 */
#include "gui/check/winningcheckwindow.h"

#include "core/check/cardcheck.h"
#include "core/check/prizemoney.h"
#include "core/check/typednumber.h"
#include "core/common/textrules.h"
#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "core/draws/drawlistview.h"
#include "core/purchases/cardview.h"
#include "core/purchases/purchasebook.h"
#include "core/settings/settingsstore.h"
#include "core/settings/webdefaults.h"
#include "gui/platform/controls.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace kazuna {

namespace {
// Window size in twips, turned into pixels in load; the places below use the same units, so a
// width such as WindowWidth - ValueLeft - 60 ends 60 short of the right edge.
constexpr int WindowWidth = 4770;
constexpr int WindowHeight = 5400;
// Width in twips given to the draw results window when it is opened for a missing draw.
constexpr int OldDataWidth = 11000;
const QString PurchaseWindowName = forms::PurchaseCard;
const QString AmountDetailsName = forms::AmountDetails;

// Value labels stand this far above their captions.
constexpr int CaptionDrop = 80;
constexpr int NumbersTop = 2160;
constexpr int BonusTop = 2520;
constexpr int ValueLeft = 1560;

// Sets both text roles, so the same call colours a label (WindowText) and the check box
// (ButtonText).
void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

// Takes the fill from the application palette rather than the box's own, so a box set to Button
// and then to Base returns to the standard entry colour.
void setBoxColour(QLineEdit* box, QPalette::ColorRole systemRole) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(systemRole));
    box->setPalette(p);
}

// Indexed by a checked line's number minus one, so card lines count from 1 (Ａ) to 5 (Ｅ).
const QString LineLetters[5] = {QStringLiteral("Ａ"), QStringLiteral("Ｂ"), QStringLiteral("Ｃ"),
                                QStringLiteral("Ｄ"), QStringLiteral("Ｅ")};
} // namespace

WinningCheckWindow::WinningCheckWindow(ProgramContext& program)
    : m_program(program), m_windows(program.windows()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("当選番号照合"));

    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("　当選番号照合"));
    QFont title = Label1->font();
    title.setPointSizeF(title.pointSizeF() * 1.3);
    title.setBold(true);
    Label1->setFont(title);
    place(Label1, 120, 120, 3000, 420);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("照合する抽選回"));
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Text1, 240, 660, 900, 360);
    // The card's draw takes the place of the typed one in history mode.
    Label7 = makeLabel(this, QStringLiteral("Label7"), QString());
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label7, 240, 660, 900, 360);
    Label7->setVisible(false); // the window starts in manual mode
    Label5 = makeLabel(this, QStringLiteral("Label5"), QStringLiteral("回　の照合"));
    place(Label5, 1230, 690, 1500, 300);

    Label9 = makeLabel(this, QStringLiteral("Label9"), QStringLiteral("購入番号："));
    place(Label9, 240, 1140, 1500, 300);
    // Boxes stand 720 apart from 240, so box 1 starts at 960; each is 600 wide.
    for (int i = 0; i < MainNumberCount; ++i) {
        Text2[i] = new QLineEdit(this);
        Text2[i]->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        Text2[i]->setAccessibleName(QStringLiteral("購入番号%1").arg(i + 1));
        Text2[i]->setAlignment(Qt::AlignCenter);
        place(Text2[i], 240 + i * 720, 1440, 600, 360);
        // Each box checks its own text as it changes, passing its index so the right box is
        // cleared or rewritten.
        connect(Text2[i], &QLineEdit::textChanged, this, [this, i] { checkTypedNumber(i); });
    }

    Check1 = new QCheckBox(QStringLiteral("購入履歴を照合する"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    place(Check1, 240, 1860, 4200, 300);

    // Element 0 of each pair is the caption and element 1 the value; only the values get the
    // larger bold face.
    for (int i = 0; i < 2; ++i) {
        Label2[i] = makeLabel(this, QStringLiteral("Label2(%1)").arg(i), QString());
        Label3[i] = makeLabel(this, QStringLiteral("Label3(%1)").arg(i), QString());
    }
    QFont value = Label2[1]->font();
    value.setPointSizeF(value.pointSizeF() * 1.15);
    value.setBold(true);
    Label2[1]->setFont(value);
    Label3[1]->setFont(value);
    place(Label2[1], ValueLeft, NumbersTop, WindowWidth - ValueLeft - 60, 360);
    place(Label3[1], ValueLeft, BonusTop, WindowWidth - ValueLeft - 60, 360);
    place(Label2[0], 240, NumbersTop, ValueLeft - 240, 300);
    place(Label3[0], 240, BonusTop, ValueLeft - 240, 300);

    Label6 = makeLabel(this, QStringLiteral("Label6"), QString());
    QFont result = Label6->font();
    result.setBold(true);
    Label6->setFont(result);
    place(Label6, 120, 2940, WindowWidth - 240, 360);

    Hit = makeButton(this, QStringLiteral("Hit"), QStringLiteral("照  合"));
    Haitou = makeButton(this, QStringLiteral("Haitou"), QStringLiteral("当選金額"));
    Comd1 = makeButton(this, QStringLiteral("Comd1"), QStringLiteral("閉じる"));
    place(Hit, 240, 3420, 1380, 420);
    place(Haitou, 1695, 3420, 1380, 420);
    place(Comd1, 3150, 3420, 1380, 420);

    Frame1 = new QGroupBox(QStringLiteral("【注意事項】"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The style measures a frame's caption in a bold face it then does not draw, which cuts off
    // the closing bracket of this one; a caption laid out by the style sheet is measured as drawn.
    Frame1->setStyleSheet(QStringLiteral(
        "QGroupBox#Frame1::title { subcontrol-origin: margin; subcontrol-position: top left; }"));
    place(Frame1, 120, 3960, WindowWidth - 240, 1380);
    Label8 = makeLabel(Frame1, QStringLiteral("Label8"),
                       QStringLiteral("　当選番号及び当選金額の最終的なご確認は、\n"
                                      "発売元発表のものと照合してください。\n"
                                      " PC : %1\n"
                                      " 携帯 : %1\n"
                                      "あらかじめご了承ください。")
                           .arg(WebSettings::DefaultOfficialSite));
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Label8, 120, 270, WindowWidth - 480, 1080);

    // setChecked emits toggled only when the state changes, so followHistoryBox runs only on a
    // real switch of mode.
    connect(Check1, &QCheckBox::toggled, this, &WinningCheckWindow::followHistoryBox);
    connect(Hit, &QPushButton::clicked, this, &WinningCheckWindow::runCheck);
    connect(Haitou, &QPushButton::clicked, this, &WinningCheckWindow::openPrizeAmounts);
    connect(Comd1, &QPushButton::clicked, this, &WinningCheckWindow::closeWindow);
    connect(Text1, &QLineEdit::textChanged, this, &WinningCheckWindow::checkTypedDraw);
    // Closing the purchase window ends history mode.
    connect(&m_windows, &Windows::windowClosed, this, [this](const QString& name) {
        // Only the window the registry holds as loaded reacts, so a WinningCheckWindow that is not
        // the loaded one keeps its mode.
        if (name == PurchaseWindowName && m_windows.loaded<WinningCheckWindow>() == this)
            Check1->setChecked(false);
    });
}

// Call after construction: it fixes the size, applies the stored mode, and sets the latest draw
// before any check can run.
void WinningCheckWindow::load() {
    setFixedSize(twipsToPixelsX(WindowWidth), twipsToPixelsY(WindowHeight));
    setTextColour(Check1, QColor(0x00, 0x00, 0xFF));
    Check1->setChecked(m_program.settings().value(HistoryModeOption));
    // An open purchase window means history mode, whatever was stored.
    Check1->setChecked(m_windows.isLoaded(PurchaseWindowName));

    // The latest draw the calendar allows for today; reportMissingDraw uses it to tell "not drawn
    // yet" apart from "not in the file".
    latestHeldDraw =
        static_cast<qint16>(DrawCalendar::latestCheckable(m_program.services().clock->today()));
    reloadHistory();

    Label2[0]->setText(QStringLiteral("本数字："));
    Label3[0]->setText(QStringLiteral("ボーナス数字："));
    // Captions are positioned from their value labels, so moving a value label moves its caption
    // with it.
    Label2[0]->move(Label2[0]->x(), Label2[1]->y() + twipsToPixelsY(CaptionDrop));
    Label3[0]->move(Label3[0]->x(), Label3[1]->y() + twipsToPixelsY(CaptionDrop));
}

// Reads the draw file again. When it is damaged, the user is told, and the check goes on with
// whatever draws were read.
void WinningCheckWindow::reloadHistory() {
    DrawHistory& history = m_program.draws();
    history.refresh();
    if (!history.drawFileDamaged())
        return;
    // The check still works on the complete draws that could be read.
    QString text = history.drawProblem();
    if (count() > 0)
        text += QStringLiteral("\n第%1回までの当選番号で照合します。").arg(count());
    m_program.ask(this, text, MsgIcon::Critical);
}

int WinningCheckWindow::count() const {
    return m_program.draws().drawCount();
}

void WinningCheckWindow::setHistoryMode(bool history) {
    Check1->setChecked(history);
}

void WinningCheckWindow::followHistoryBox() {
    const bool history = Check1->isChecked();
    // The mode is stored on every switch, so load can restore it next time.
    m_program.settings().store(HistoryModeOption, history);
    // Numbers from the other mode's last check would not match what is now being compared, so they
    // are cleared.
    Label2[1]->clear();
    Label3[1]->clear();
    if (history) {
        setTextColour(Check1, QColor(0xFF, 0x00, 0x00));
        m_windows.show(PurchaseWindowName);
        Text1->setVisible(false);
        Label7->setVisible(true);
        for (QLineEdit* box : Text2) {
            box->setEnabled(false);
            setBoxColour(box, QPalette::Button);
        }
        // Clearing fires textChanged, but the empty text makes checkTypedDraw and checkTypedNumber
        // return without a message.
        Text1->clear();
        for (QLineEdit* box : Text2)
            box->clear();
    } else {
        setTextColour(Check1, QColor(0x00, 0x00, 0xFF));
        // Not when the purchase window has closed already: that is what unticked us.
        if (m_windows.isLoaded(PurchaseWindowName))
            m_windows.window(PurchaseWindowName)->close();
        Text1->setVisible(true);
        Label7->setVisible(false);
        for (QLineEdit* box : Text2) {
            box->setEnabled(true);
            setBoxColour(box, QPalette::Base);
        }
    }
}

// Closes any open amount-details window before each check, then dispatches on the box: ticked
// means history mode.
void WinningCheckWindow::runCheck() {
    if (m_windows.isLoaded(AmountDetailsName))
        m_windows.window(AmountDetailsName)->close();
    if (Check1->isChecked())
        checkShownCard();
    else
        checkTypedLine();
}

void WinningCheckWindow::checkTypedLine() {
    const std::optional<qint16> typed = typedInt16(Text1->text());
    // Rejects an empty, non-numeric or out-of-range draw. For example "0" or "-3" fail the check
    // against 1, and text that typedInt16 cannot read fails its optional.
    if (Text1->text().isEmpty() || !typed || *typed < 1) {
        m_program.ask(this, QStringLiteral("照会したい回数と番号を再入力してください。"),
                      MsgIcon::Critical);
        return;
    }
    if (!drawIsHeld(*typed))
        return;
    showDraw(*typed);
    LineTexts typedLine;
    for (int i = 0; i < MainNumberCount; ++i)
        typedLine[i] = Text2[i]->text();
    // Each number box's text is compared against m_drawn, which showDraw has just filled for this
    // draw.
    const int rank = typedLineRank(typedLine, m_drawn);
    if (announce(rank))
        m_program.services().messageBox->ask(this, QStringLiteral("  照合結果  "),
                                             prizeMessage(*typed, rank), MsgIcon::None,
                                             MsgButtons::Ok);
}

void WinningCheckWindow::checkShownCard() {
    // If the purchase window is not loaded as a CardView, nothing happens.
    CardView* card = m_windows.as<CardView>(PurchaseWindowName);
    if (!card)
        return;
    // QPointer becomes null if the purchase window is destroyed, so the loop below can tell that
    // it went away while a message box was open.
    const QPointer<QWidget> cardWindow = m_windows.loadedWindow(PurchaseWindowName);
    PurchaseBook& book = m_program.purchases();
    const int cardIndex = book.currentIndex();
    const PurchaseCard shown = card->shownCard();
    // If a card's range reaches past the draws now held, the file is read once more; checkCard
    // then judges against the count after that reload.
    const CardDraws range = cardDraws(shown);
    // The draw file may have gained draws since the history last read it (another program, or
    // a copy put in by hand): look again before calling a draw of the card missing.
    if (range.valid() && range.last() > count())
        reloadHistory();
    const CardCheck check =
        checkCard(shown, book.currentResult(), m_program.draws().table(), count());

    // A continuous-purchase card gets one heading per draw; other cards get the draw and the line
    // letter.
    const bool continuous = shown.field(PurchaseCard::Continuous) != 0;
    MessageBox& box = *m_program.services().messageBox;
    for (const CheckedDraw& judged : check.draws) {
        // Label7 shows the draw being judged, and Label2/Label3 show its numbers, in step with
        // each message.
        Label7->setText(QString::number(judged.draw));
        showDraw(judged.draw);
        for (const CheckedLine& line : judged.lines) {
            if (announce(line.rank)) {
                card->highlightLine(line.line);
                const QString heading = continuous
                                            ? QStringLiteral(" 【第 %1 回の結果】").arg(judged.draw)
                                            : QStringLiteral(" 【第 %1 回 %2 枠目の結果】")
                                                  .arg(judged.draw)
                                                  .arg(LineLetters[line.line - 1]);
                box.ask(this, QStringLiteral(" 当選番号照合  "),
                        heading + QStringLiteral("\n\n") + prizeMessage(judged.draw, line.rank),
                        MsgIcon::None, MsgButtons::Ok);
            }
            // The purchase window was closed, or moved to another card, while the box was up:
            // the results of the lines before stay handed over, this line's go nowhere.
            if (!cardWindow || m_windows.loadedWindow(PurchaseWindowName) != cardWindow ||
                book.currentIndex() != cardIndex)
                return;
            // The highlight is removed only after the box is dismissed and the window is known to
            // be the same, because the card pointer is used again here.
            card->highlightLine(0);
            // Lines that could not be judged leave the book's current result as it was.
            if (line.rank != NotChecked)
                book.setCurrentResult(line.codes);
        }
    }
    // A check that finished saves the results now. NoDraw means the card gave no draw to judge.
    // MissingDraw keeps what was judged and reports the first draw not held.
    switch (check.stop) {
    case CardCheck::Stop::None:
        if (!book.saveResults())
            m_program.ask(this, saveFailureText(book, book.resultPath()), MsgIcon::Critical);
        return;
    case CardCheck::Stop::NoDraw:
        m_program.ask(this, QStringLiteral("照会したい購入カードを選択してください。"),
                      MsgIcon::Critical);
        return;
    case CardCheck::Stop::MissingDraw:
        // The draws judged so far stay handed over; they are saved with the purchase window.
        Label7->setText(QString::number(check.missingDraw));
        reportMissingDraw(check.missingDraw);
        return;
    }
}

// A draw up to the count held passes at once; otherwise the file is reloaded once before the draw
// is reported missing.
bool WinningCheckWindow::drawIsHeld(int draw) {
    if (draw <= count())
        return true;
    // The file may have been replaced since the history read it: look there before calling the
    // draw missing.
    reloadHistory();
    if (draw <= count())
        return true;
    reportMissingDraw(draw);
    return false;
}

void WinningCheckWindow::reportMissingDraw(int draw) {
    Label2[1]->clear();
    Label3[1]->clear();
    // A draw beyond the latest draw by the calendar has not taken place yet. Anything up to it
    // should be in the file, so the draw results window is opened, widened, to show how far the
    // data goes.
    if (draw > latestHeldDraw) {
        m_program.ask(this,
                      QStringLiteral("第%1回以降は、まだ抽選されていません。").arg(latestHeldDraw),
                      MsgIcon::Information);
        return;
    }
    // Loading the draw results window may have started the data download and ended the program.
    DrawListView* old = m_windows.showAs<DrawListView>(forms::DrawResults);
    // showAs returns null when the window could not be shown, and then no message follows.
    if (!old)
        return;
    old->setWidthTwips(OldDataWidth);
    m_program.ask(this, QStringLiteral("第%1回以降のデータはありません。").arg(count()),
                  MsgIcon::Critical);
}

void WinningCheckWindow::showDraw(int draw) {
    // As read here, fields 3 onward hold the main numbers and field 9 the bonus; the trimmed texts
    // are kept for the labels, and drawNumbers builds the form the check compares.
    const DrawRecord& record = m_program.draws().draw(draw);
    for (int j = 0; j < MainNumberCount; ++j)
        m_main[j] = record.field(3 + j).trimmed();
    m_bonus = record.field(9).trimmed();
    m_drawn = drawNumbers(record);
    // For main numbers 1 to 6 the label reads " 1 , 2 , 3 , 4 , 5 , 6".
    Label2[1]->setText(QLatin1Char(' ') +
                       QStringList(m_main.begin(), m_main.end()).join(QStringLiteral(" , ")));
    Label3[1]->setText(QLatin1Char(' ') + m_bonus);
}

QString WinningCheckWindow::prizeMessage(int draw, int rank) const {
    // The draw history read the prize file with the draws, as the check looked at them.
    return messageWithPrize(rank, prizeAmount(m_program.draws().prizes(), draw, rank));
}

// On NotChecked the user is asked to fill all boxes and callers skip the result box; any other
// rank sets Label6's text, in the red colour or the normal button-text colour.
bool WinningCheckWindow::announce(int rank) {
    if (rank == NotChecked) {
        m_program.ask(this, QStringLiteral("６つ全ての購入番号を入力してください。"),
                      MsgIcon::Critical);
        return false;
    }
    const RankMessage shown = rankMessage(rank);
    Label6->setText(shown.text);
    setTextColour(Label6, shown.colour == RankColour::Red
                              ? QColor::fromRgb(RankRedRgb)
                              : QApplication::palette().color(QPalette::ButtonText));
    return true;
}

// In history mode the draw comes from the shown card's Draw field; with no card, or a value of 0
// or less, the prize window gets an empty draw.
void WinningCheckWindow::openPrizeAmounts() {
    QString draw = Text1->text();
    if (Check1->isChecked()) {
        const CardView* card = m_windows.as<CardView>(PurchaseWindowName);
        const qint64 first = card ? card->shownCard().field(PurchaseCard::Draw) : 0;
        draw = first > 0 ? QString::number(first) : QString();
    }
    if (auto* prizes = m_windows.showAs<PrizeAmountsView>(forms::PrizeAmounts))
        prizes->showDraw(draw);
}

void WinningCheckWindow::refuseNonNumber(QLineEdit* box) {
    m_program.ask(this, QStringLiteral("数字のみ入力してください"), MsgIcon::Critical);
    // Clearing fires textChanged with empty text, which the checks ignore, so the message is not
    // shown twice.
    box->clear();
}

void WinningCheckWindow::checkTypedDraw() {
    // An empty box is allowed, so deleting its contents raises no message.
    if (!Text1->text().isEmpty() && !typedInt16(Text1->text()))
        refuseNonNumber(Text1);
}

void WinningCheckWindow::checkTypedNumber(int i) {
    QLineEdit* box = Text2[i];
    const QString text = box->text();
    if (text.isEmpty())
        return;
    if (!typedInt16(text)) {
        refuseNonNumber(box);
        return;
    }
    // A number is compared in its plain half-width form: "５" typed with a Japanese input
    // method, or a stray blank, would otherwise never match.
    const QString plain = toHalfWidth(text).trimmed();
    if (plain != text)
        box->setText(plain);
}

void WinningCheckWindow::closeWindow() {
    close();
}

} // namespace kazuna
