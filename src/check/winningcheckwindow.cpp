/*
 * Runs the winning-number check window. It compares six typed numbers, or the lines of the card
 * shown in the purchase window, with a draw from the draw file, and shows the rank and the prize.
 * Hit_Click drives each check: drawToCheck picks the draw, drawIsHeld makes sure it is in the
 * file, GetData2 reads the draw, SetData2 or SetMyData fills m_chosen, HitShow judges and reports,
 * and Sub_Result writes the ranks into the purchase window's result fields. The window shares
 * state with the purchase window: MyDataOpen, the result strings, Shape1 and File2_Add, and the
 * Check1 box switches between manual mode and history mode.
 */
#include "winningcheckwindow.h"

#include "amountdetailswindow.h"
#include "controls.h"
#include "drawresultswindow.h"
#include "lockablecombobox.h"
#include "mainwindow.h"
#include "prizeamountswindow.h"
#include "prizemoney.h"
#include "purchasecardwindow.h"
#include "settingsstore.h"
#include "textrules.h"
#include "twips.h"
#include "typednumber.h"
#include "webdefaults.h"
#include "windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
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
// Sizes and positions in this file are in twips, converted to pixels by place and twipsToPixels.
constexpr int WindowWidth = 4770;
constexpr int WindowHeight = 5400;
constexpr int OldDataWidth = 11000;
// The settings key that remembers whether the history check box was ticked.
const QString CheckKey = QStringLiteral("HitCheck1");

// Value labels stand this far above their captions.
constexpr int CaptionDrop = 80;
constexpr int NumbersTop = 2160;
constexpr int BonusTop = 2520;
constexpr int ValueLeft = 1560;

// Both roles are set so that the colour applies to labels and to check-box text.
void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

// Takes the colour from the application palette, so a disabled box looks like a button face and an
// enabled box looks like a normal input field.
void setBoxColour(QLineEdit* box, QPalette::ColorRole systemRole) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(systemRole));
    box->setPalette(p);
}

// Letters for the five lines of a card, shown in result headings; index k is line k+1.
const QString LineLetters[5] = {QStringLiteral("Ａ"), QStringLiteral("Ｂ"), QStringLiteral("Ｃ"),
                                QStringLiteral("Ｄ"), QStringLiteral("Ｅ")};
} // namespace

// Builds every control at fixed twip positions; sizing and loading data wait for load().
WinningCheckWindow::WinningCheckWindow(Windows& windows) : m_windows(windows) {
    setObjectName(QStringLiteral("frmHit"));
    setWindowTitle(QStringLiteral("当選番号照合"));

    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("　当選番号照合"));
    QFont title = Label1->font();
    title.setPointSizeF(title.pointSizeF() * 1.3);
    title.setBold(true);
    Label1->setFont(title);
    place(Label1, 120, 120, 3000, 420);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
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
    for (int i = 0; i < 6; ++i) {
        Text2[i] = new QLineEdit(this);
        Text2[i]->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        Text2[i]->setAlignment(Qt::AlignCenter);
        place(Text2[i], 240 + i * 720, 1440, 600, 360);
        // Each number box reports its own index, so a single handler can check and normalise any
        // of the six.
        connect(Text2[i], &QLineEdit::textChanged, this, [this, i] { Text2_Change(i); });
    }

    Check1 = new QCheckBox(QStringLiteral("購入履歴を照合する"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    place(Check1, 240, 1860, 4200, 300);

    for (int i = 0; i < 2; ++i) {
        Label2[i] = makeLabel(this, QStringLiteral("Label2(%1)").arg(i), QString());
        Label3[i] = makeLabel(this, QStringLiteral("Label3(%1)").arg(i), QString());
    }
    // Only the value labels (index 1) are enlarged and bold; the captions (index 0) keep the
    // normal font.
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

    connect(Check1, &QCheckBox::toggled, this, &WinningCheckWindow::Check1_Click);
    connect(Hit, &QPushButton::clicked, this, &WinningCheckWindow::Hit_Click);
    connect(Haitou, &QPushButton::clicked, this, &WinningCheckWindow::Haitou_Click);
    connect(Comd1, &QPushButton::clicked, this, &WinningCheckWindow::Comd1_Click);
    connect(Text1, &QLineEdit::textChanged, this, &WinningCheckWindow::Text1_Change);
}

void WinningCheckWindow::load() {
    // The window has a fixed size, so the twip layout from the constructor always fits.
    setFixedSize(twipsToPixelsX(WindowWidth), twipsToPixelsY(WindowHeight));
    // The purchase window tells us when it opens or closes; it may have opened before us.
    MyDataOpen = m_windows.loaded<PurchaseCardWindow>() ? 1 : 0;
    setTextColour(Check1, QColor(0x00, 0x00, 0xFF));
    const QString stored =
        m_windows.settings().read(SettingsStore::CheckList, CheckKey, QStringLiteral("0"));
    // Any change of the tick here emits toggled and runs Check1_Click, which writes the setting
    // back.
    Check1->setChecked(leadingInteger(stored) == 1);
    HitOpen = 1;
    // The remembered tick is replaced by whether the purchase window is open, so history mode
    // starts only alongside that window.
    Check1->setChecked(MyDataOpen == 1);

    MainWindow* main = m_windows.main();
    // The latest draw held, as the main window knows it; drawIsHeld uses it to tell a future draw
    // from a missing one.
    HitNewKai = main->HitNewKai;
    DataLoad();

    m_chosen = {};
    Label2[0]->setText(QStringLiteral("本数字："));
    Label3[0]->setText(QStringLiteral("ボーナス数字："));
    // Captions are moved relative to their value labels, which are placed with a larger font.
    Label2[0]->move(Label2[0]->x(), Label2[1]->y() + twipsToPixelsY(CaptionDrop));
    Label3[0]->move(Label3[0]->x(), Label3[1]->y() + twipsToPixelsY(CaptionDrop));
}

void WinningCheckWindow::DataLoad() {
    const QString path = m_windows.main()->DataFile;
    // Reading again replaces both the table and the count, so drawIsHeld can pick up draws added
    // since the last read.
    DrawFileRead read = readDrawFile(path);
    m_draws = std::move(read.table);
    m_count = read.recordCount;
    // Prizes are only named, never needed to judge: a missing or damaged file leaves the
    // amounts it lacks "not out yet".
    m_prizes.load(QDir(m_windows.config().installFolder).filePath(PrizeFileName));
    // With no draws read, the current draw falls back to 1.
    if (m_count == 0)
        m_draw = 1;
    // A draw file that is missing is not reported here; an empty history then sends each check to
    // drawIsHeld's message.
    if (read.status == ReadStatus::Ok || read.status == ReadStatus::Missing)
        return;
    // The check still works on the complete draws that could be read.
    QString text = QStringLiteral("「%1」を正しく読み込めませんでした。\n%2")
                       .arg(QFileInfo(path).fileName(),
                            describeReadFailure(RecordRead{read.status, {}, read.detail}));
    if (m_count > 0)
        text += QStringLiteral("\n第%1回までの当選番号で照合します。").arg(m_count);
    m_windows.ask(this, text, MsgIcon::Critical);
}

void WinningCheckWindow::Check1_Click() {
    const bool history = Check1->isChecked();
    // The tick is saved on every change, including the change load() makes.
    m_windows.settings().save(SettingsStore::CheckList, CheckKey,
                              history ? QStringLiteral("1") : QStringLiteral("0"));
    Label2[1]->clear();
    Label3[1]->clear();
    if (history) {
        setTextColour(Check1, QColor(0xFF, 0x00, 0x00));
        // No purchase window is opened while the program is ending.
        if (!m_windows.ending()) {
            PurchaseCardWindow* card = m_windows.get<PurchaseCardWindow>();
            card->show();
            card->raise();
        }
        Text1->setVisible(false);
        Label7->setVisible(true);
        // In history mode the numbers come from the card, so the boxes are locked and then
        // emptied.
        for (QLineEdit* box : Text2) {
            box->setEnabled(false);
            setBoxColour(box, QPalette::Button);
        }
        Text1->clear();
        for (QLineEdit* box : Text2)
            box->clear();
    } else {
        setTextColour(Check1, QColor(0x00, 0x00, 0xFF));
        // Not while the purchase window is already closing: it is what unticked us.
        if (MyDataOpen == 1)
            if (PurchaseCardWindow* card = m_windows.loaded<PurchaseCardWindow>())
                card->WinClose();
        Text1->setVisible(true);
        Label7->setVisible(false);
        for (QLineEdit* box : Text2) {
            box->setEnabled(true);
            setBoxColour(box, QPalette::Base);
        }
    }
}

void WinningCheckWindow::Hit_Click() {
    // An open amount-details window would show the previous check's figures, so it is closed
    // first.
    if (AmountDetailsWindow* details = m_windows.loaded<AmountDetailsWindow>())
        details->close();

    const bool history = Check1->isChecked();
    // QPointer turns null if the purchase window is destroyed while a modal box is open, which
    // HitShow and the line loop check.
    QPointer<PurchaseCardWindow> card = history ? m_windows.get<PurchaseCardWindow>() : nullptr;
    const bool continuous = card && card->Check1->isChecked();
    int draws = 1;
    if (continuous) {
        const int index = card->Combo3[1]->currentIndex();
        // The combo index maps to 1..5 draws in the same way that cardDraws maps DrawsPos.
        draws = index >= 0 && index <= 4 ? index + 1 : 5;
    }
    if (card) {
        // Slots the check does not reach keep what this card holds, never another card's
        // results from an earlier check.
        const CardResult& stored = card->Store.currentResult();
        for (int s = 1; s <= 5; ++s)
            m_slots[s - 1] = QString::number(stored.code(s));
    }
    // The best rank per draw starts over at each check, so ranks from an earlier check never win.
    m_bestOfDraw.fill(NotChecked);

    for (int i = 0; i < draws; ++i) {
        const std::optional<int> draw = drawToCheck(card, i);
        // The first draw that cannot be checked ends the whole check, so File2_Add is not reached
        // and nothing is handed on.
        if (!draw || !drawIsHeld(*draw))
            return;
        m_draw = *draw;
        GetData2(m_draw);
        if (!history) {
            SetData2();
            HitShow(nullptr, m_draw, 0);
            continue;
        }
        for (int k = 0; k < 5; ++k) {
            SetMyData(card, k);
            // An empty line ends the card.
            if (std::find(m_raw.begin(), m_raw.end(), QStringLiteral("00")) != m_raw.end())
                break;
            const bool judged = HitShow(card, m_draw, k);
            if (!card)
                return; // the purchase window is gone; there is nothing to hand the result to
            // A line that was not judged, for example one with a missing number, leaves the slots
            // as they were.
            if (judged)
                Sub_Result(card, i, k);
        }
    }
    // Runs once after every draw and line has been judged, with the slots already copied into the
    // card's result fields.
    if (card)
        card->File2_Add();
}

std::optional<int> WinningCheckWindow::drawToCheck(PurchaseCardWindow* card, int i) {
    if (card) {
        const QString typed = toHalfWidth(card->Text1[0]->text()).trimmed();
        const qint64 first = leadingInteger(typed);
        // Draw numbers are 16-bit; one that is not a draw is refused like a missing card.
        if (typed.isEmpty() || first < 1 || first > std::numeric_limits<qint16>::max() - i) {
            m_windows.ask(this, QStringLiteral("照会したい購入カードを選択してください。"),
                          MsgIcon::Critical);
            return std::nullopt;
        }
        const int draw = static_cast<int>(first) + i;
        // In history mode the label shows the draw actually checked, which moves forward for a
        // continuous card.
        Label7->setText(QString::number(draw));
        return draw;
    }
    // The manual draw must be a 16-bit number of at least 1; zero, negatives and text are all
    // refused.
    const std::optional<qint16> typed = typedInt16(Text1->text());
    if (Text1->text().isEmpty() || !typed || *typed < 1) {
        m_windows.ask(this, QStringLiteral("照会したい回数と番号を再入力してください。"),
                      MsgIcon::Critical);
        return std::nullopt;
    }
    return *typed;
}

bool WinningCheckWindow::drawIsHeld(int draw) {
    if (draw <= m_count)
        return true;
    // The copy is as old as this window, which the purchase window loads unseen: a draw
    // registered since then is in the file. Look there before calling the draw missing.
    DataLoad();
    if (draw <= m_count)
        return true;
    Label2[1]->clear();
    Label3[1]->clear();
    // Draws after the latest held are still to come and get an information message; draws up to it
    // are missing from the file.
    if (draw > HitNewKai) {
        m_windows.ask(this, QStringLiteral("第%1回以降は、まだ抽選されていません。").arg(HitNewKai),
                      MsgIcon::Information);
        return false;
    }
    // get may create and load the draw results window, which is why ending() is checked before the
    // window is used.
    DrawResultsWindow* old = m_windows.get<DrawResultsWindow>();
    // Loading the draw results window may have started the data download and ended the program.
    if (m_windows.ending())
        return false;
    old->show();
    old->raise();
    old->setWidthTwips(OldDataWidth);
    m_windows.ask(this, QStringLiteral("第%1回以降のデータはありません。").arg(m_count),
                  MsgIcon::Critical);
    return false;
}

void WinningCheckWindow::GetData2(int draw) {
    // Fields 3..8 of a draw record are the six main numbers and field 9 is the bonus, trimmed
    // because they are compared as text.
    const DrawRecord& record = m_draws[draw];
    for (int j = 0; j < 6; ++j)
        m_main[j] = record.field(3 + j).trimmed();
    m_bonus = record.field(9).trimmed();
    // The label shows the numbers like " 1 , 5 , 12 , 20 , 33 , 41".
    Label2[1]->setText(QLatin1Char(' ') +
                       QStringList(m_main.begin(), m_main.end()).join(QStringLiteral(" , ")));
    Label3[1]->setText(QLatin1Char(' ') + m_bonus);
}

void WinningCheckWindow::SetData2() {
    for (int i = 0; i < 6; ++i)
        m_chosen[i] = leadingZeroRule(Text2[i]->text());
}

void WinningCheckWindow::SetMyData(PurchaseCardWindow* card, int k) {
    // lineLists is 1-based, so k+1 is the line's six combo boxes. m_raw keeps their text as shown,
    // so Hit_Click can spot "00".
    LockableComboBox* const* line = card->lineLists(k + 1);
    for (int i = 0; i < 6; ++i) {
        m_raw[i] = line[i]->currentText();
        m_chosen[i] = leadingZeroRule(m_raw[i]);
    }
}

bool WinningCheckWindow::HitShow(PurchaseCardWindow* card, int draw, int k) {
    m_line = checkLine(m_chosen, m_main, m_bonus);
    // NotChecked means that at least one of the six numbers could not be used; returning false
    // keeps Sub_Result from storing it.
    if (m_line.rank == NotChecked) {
        m_windows.ask(this, QStringLiteral("６つ全ての購入番号を入力してください。"),
                      MsgIcon::Critical);
        return false;
    }
    const RankMessage shown = rankMessage(m_line.rank);
    m_message = shown.text;
    Label6->setText(m_message);
    setTextColour(Label6, shown.colour == RankColour::Red
                              ? QColor::fromRgb(RankRedRgb)
                              : QApplication::palette().color(QPalette::ButtonText));

    MessageBox& box = *m_windows.services().messageBox;
    const QString boxMessage =
        messageWithPrize(m_line.rank, prizePerWinner(m_prizes, draw, m_line.rank));
    if (!card) {
        box.ask(this, QStringLiteral("  照合結果  "), boxMessage, MsgIcon::None, MsgButtons::Ok);
        return true;
    }
    // The message box below is modal, and the purchase window may close while it is open; alive
    // guards the call afterwards.
    QPointer<PurchaseCardWindow> alive(card);
    QWidget* first = card->lineLists(k + 1)[0];
    // Shape1 is lined up with the line being reported, so the player sees which line the box is
    // about.
    card->Shape1->move(card->Shape1->x(), first->y());
    card->Shape1->setVisible(true);
    card->Shape1->raise();
    const QString heading =
        card->Check1->isChecked()
            ? QStringLiteral(" 【第 %1 回の結果】").arg(draw)
            : QStringLiteral(" 【第 %1 回 %2 枠目の結果】").arg(draw).arg(LineLetters[k]);
    box.ask(this, QStringLiteral(" 当選番号照合  "), heading + QStringLiteral("\n\n") + boxMessage,
            MsgIcon::None, MsgButtons::Ok);
    if (alive)
        alive->Shape1->setVisible(false);
    return true;
}

void WinningCheckWindow::Sub_Result(PurchaseCardWindow* card, int i, int k) {
    // The card is marked as checked, as PType 1, in the same way checkAllCards marks it.
    card->PType = 1;
    if (card->Check1->isChecked()) {
        // Every line of a continuous card speaks for the same draw: the draw's slot keeps the
        // best rank among them, so a winning line is not overwritten by a later losing one.
        int& best = m_bestOfDraw[i];
        if (best == NotChecked || m_line.rank < best) {
            best = m_line.rank;
            m_slots[i] = QString::number(best);
        }
    } else {
        // An ordinary card has one draw, so each slot belongs to a line.
        m_slots[k] = QString::number(m_line.rank);
    }
    // All five slots are copied on every call, so the slots this check did not reach pass on the
    // values seeded in Hit_Click.
    card->Result1 = m_slots[0];
    card->Result2 = m_slots[1];
    card->Result3 = m_slots[2];
    card->Result4 = m_slots[3];
    card->Result5 = m_slots[4];
    card->SetData2();
}

void WinningCheckWindow::Haitou_Click() {
    // Uses the draw text exactly as it stands in the box that history or manual mode uses;
    // PrizeAmountsWindow::showDraw is left to read it.
    const QString draw =
        Check1->isChecked() ? m_windows.get<PurchaseCardWindow>()->Text1[0]->text() : Text1->text();
    PrizeAmountsWindow::showDraw(m_windows, draw);
}

void WinningCheckWindow::refuseNonNumber(QLineEdit* box) {
    m_windows.ask(this, QStringLiteral("数字のみ入力してください"), MsgIcon::Critical);
    // Clearing the box emits textChanged again, but an empty text is accepted, so no second
    // message appears.
    box->clear();
}

void WinningCheckWindow::Text1_Change() {
    if (!Text1->text().isEmpty() && !typedInt16(Text1->text()))
        refuseNonNumber(Text1);
}

void WinningCheckWindow::Text2_Change(int i) {
    QLineEdit* box = Text2[i];
    const QString text = box->text();
    if (text.isEmpty())
        return;
    if (!typedInt16(text)) {
        refuseNonNumber(box);
        return;
    }
    // The numbers compare as text with the draw file's half-width digits: "５" typed with a
    // Japanese input method, or a stray blank, would otherwise never match.
    const QString plain = toHalfWidth(text).trimmed();
    // setText emits textChanged again; the new text is already plain, so the second call stops
    // here.
    if (plain != text)
        box->setText(plain);
}

void WinningCheckWindow::Comd1_Click() {
    close();
}

void WinningCheckWindow::closeEvent(QCloseEvent* event) {
    // Clears the open flag that load() set.
    HitOpen = 0;
    event->accept();
}

} // namespace kazuna
