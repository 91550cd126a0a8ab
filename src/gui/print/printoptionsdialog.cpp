/*
 * A print options window serving both the draw history and the purchase book, switched between
 * them by configureFor. configureFor relabels the range controls and enables either the first two
 * or the last two print targets. The constructor lays out the controls in twips and restores the
 * last choices from a PrintOptionMemory kept as a direct child of the window registry; remember
 * writes them back on close and again on destruction. load sets the buttons and range boxes from
 * those choices. OK and preview both run checkRange first and then hand choice() to the print
 * jobs; choice reads the buttons afresh each time it is called.
 */
#include "gui/print/printoptionsdialog.h"

#include "core/common/textrules.h"
#include "core/draws/drawhistory.h"
#include "core/draws/drawlistview.h"
#include "core/purchases/purchasebook.h"
#include "gui/platform/controls.h"
#include "gui/platform/services.h"
#include "gui/platform/twips.h"
#include "gui/print/printjobs.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace kazuna {

namespace {
const QString PrizeAmountsName = forms::PrizeAmounts;
// Window size in twips; PreviewHeight is the taller size openPreview grows the window to, so the
// preview box below the buttons gets room.
constexpr int WindowWidth = 6600;
constexpr int WindowHeight = 2565;
constexpr int PreviewHeight = 7500;
// The from/to boxes and their captions.
constexpr int BoxTop = 924;
constexpr int BoxHeight = 285;
// Left edges of the from and to boxes; load moves the boxes back to these, 24 twips above BoxTop.
constexpr int BoxLeft[2] = {460, 2060};

void moveTo(QWidget* w, int left, int top) {
    w->move(twipsToPixelsX(left), twipsToPixelsY(top));
}

// Gives each array control its own object name, such as "Option2(3)".
QString arrayName(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Looks for the memory among the registry's direct children and creates it there on first use.
// Parented to the registry, it outlives each dialog instance.
PrintOptionMemory& memoryOf(Windows& windows) {
    auto* memory = windows.findChild<PrintOptionMemory*>(QString(), Qt::FindDirectChildrenOnly);
    return memory ? *memory : *new PrintOptionMemory(&windows);
}

// The font fields hold text, so flags are stored as "True" or "False".
QString flagText(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

PrintOptionsDialog::PrintOptionsDialog(ProgramContext& program)
    : m_program(program), m_windows(program.windows()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("印刷"));

    Label8 = named(new QLabel(this), QStringLiteral("Label8"));
    QFont title = Label8->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    Label8->setFont(title);
    Label8->setAutoFillBackground(true);
    QPalette band = Label8->palette();
    band.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    band.setColor(QPalette::WindowText, Qt::white);
    Label8->setPalette(band);

    Option = named(new QGroupBox(QStringLiteral("印刷対象"), this), QStringLiteral("Option"));
    place(Option, 120, 460, 2880, 1220);
    static const char16_t* const Targets[4] = {u"当選番号", u"当選番号＆当選金額", u"購入履歴",
                                               u"購入履歴＆抽選結果"};
    for (int i = 0; i < 4; ++i) {
        Option2[i] = named(new QRadioButton(QString::fromUtf16(Targets[i]), Option),
                           arrayName("Option2", i));
        place(Option2[i], 120, 240 + 230 * i, 2680, 240);
        // Radio buttons in one group emit toggled both when turned off and when turned on.
        // Filtering on `on` makes each change call chooseTarget once, with the newly checked
        // index.
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                chooseTarget(i);
        });
    }

    Frame1 = named(new QGroupBox(QStringLiteral("印刷範囲の選択"), this), QStringLiteral("Frame1"));
    place(Frame1, 3120, 460, 3360, 1220);
    static const char16_t* const Ranges[3] = {u"表示中の回（過去５回）のみ", u"すべて",
                                              u"回数選択"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] =
            named(new QRadioButton(QString::fromUtf16(Ranges[i]), Frame1), arrayName("Option1", i));
        place(Option1[i], 120, 220 + 230 * i, 2800, 240);
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                chooseRange(i);
        });
    }
    static const char16_t* const Captions[4] = {u"第", u"回から", u"第", u"回まで"};
    static const int CaptionLeft[4] = {120, 1080, 1720, 2680};
    static const int CaptionWidth[4] = {340, 620, 340, 640};
    // Captions 0 and 1 flank the from box and captions 2 and 3 the to box; load later aligns
    // caption i to box i/2.
    for (int i = 0; i < 4; ++i) {
        Label1[i] =
            named(new QLabel(QString::fromUtf16(Captions[i]), Frame1), arrayName("Label1", i));
        place(Label1[i], CaptionLeft[i], BoxTop, CaptionWidth[i], 240);
    }
    for (int i = 0; i < 2; ++i) {
        Text1[i] = named(new QLineEdit(Frame1), arrayName("Text1", i));
        Text1[i]->setAccessibleName(i == 0 ? QStringLiteral("印刷する最初の回")
                                           : QStringLiteral("印刷する最後の回"));
        place(Text1[i], BoxLeft[i], BoxTop, 600, BoxHeight);
    }

    Label2 = named(new QLabel(this), QStringLiteral("Label2"));
    place(Label2, 120, 1770, 1300, 255);
    HScroll1 = named(new QScrollBar(Qt::Horizontal, this), QStringLiteral("HScroll1"));
    HScroll1->setAccessibleName(QStringLiteral("左の余白"));
    // The margin runs from 0 to 30 and starts at 5. Its value becomes marginText, which choice()
    // turns into the printout's margin.
    HScroll1->setRange(0, 30);
    HScroll1->setValue(5);
    place(HScroll1, 1440, 1770, 1560, 255);
    connect(HScroll1, &QScrollBar::valueChanged, this, &PrintOptionsDialog::followMargin);

    Setup = makeButton(this, QStringLiteral("Setup"), QStringLiteral("ﾌｫﾝﾄ"));
    OK = makeButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    preview = makeButton(this, QStringLiteral("preview"), QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"));
    cancel = makeButton(this, QStringLiteral("cancel"), QStringLiteral("ｷｬﾝｾﾙ"));
    // Four buttons in a row from 3120 twips, each 810 twips wide with a 40-twip gap between them.
    int left = 3120;
    for (QPushButton* b : {Setup, OK, preview, cancel}) {
        place(b, left, 1720, 810, 360);
        left += 850;
    }
    connect(Setup, &QPushButton::clicked, this, &PrintOptionsDialog::chooseFont);
    connect(OK, &QPushButton::clicked, this, &PrintOptionsDialog::printChosen);
    connect(preview, &QPushButton::clicked, this, &PrintOptionsDialog::openPreview);
    connect(cancel, &QPushButton::clicked, this, &PrintOptionsDialog::cancelDialog);

    Text2 = named(new QPlainTextEdit(this), QStringLiteral("Text2"));
    Text2->setAccessibleName(QStringLiteral("印刷プレビュー"));
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box starts with no height. arrangeControls gives it only what lies below 2620 twips, so
    // at the initial 2565-twip window it stays hidden until openPreview makes the window taller.
    place(Text2, 120, 2160, WindowWidth - 360, 0);

    // This hidden checkbox carries which book is printed. configureFor checks it for purchases,
    // and checkRange, printChosen and refreshPreview read it.
    PrintCheck1 = named(new QCheckBox(QStringLiteral("MyData Or OldDataフラグ(消さないで)"), this),
                        QStringLiteral("PrintCheck1"));
    PrintCheck1->hide();

    const PrintOptionMemory& memory = memoryOf(m_windows);
    m_rangeChoice = memory.rangeChoice;
    m_targetChoice = memory.targetChoice;
    rangeFirst = memory.rangeFirst;
    rangeLast = memory.rangeLast;
    restoreRange = memory.restoreRange;
    fontName = memory.fontName;
    fontSize = memory.fontSize;
    fontBold = memory.fontBold;
    fontItalic = memory.fontItalic;
    fontUnderline = memory.fontUnderline;
    fontStrikeout = memory.fontStrikeout;
    fontColour = memory.fontColour;
    // The preview box takes the remembered font before anything is previewed.
    applyPreviewFont();
}

// Remembering here covers a window that is deleted without having been closed.
PrintOptionsDialog::~PrintOptionsDialog() {
    remember();
}

// The choices outlive the window: they are kept when it closes (the next opening may come before
// this instance is deleted) and again when it is deleted without closing.
void PrintOptionsDialog::remember() {
    PrintOptionMemory& memory = memoryOf(m_windows);
    memory.rangeChoice = m_rangeChoice;
    memory.targetChoice = m_targetChoice;
    memory.rangeFirst = rangeFirst;
    memory.rangeLast = rangeLast;
    memory.restoreRange = restoreRange;
    memory.fontName = fontName;
    memory.fontSize = fontSize;
    memory.fontBold = fontBold;
    memory.fontItalic = fontItalic;
    memory.fontUnderline = fontUnderline;
    memory.fontStrikeout = fontStrikeout;
    memory.fontColour = fontColour;
}

void PrintOptionsDialog::load() {
    resize(twipsToPixelsX(WindowWidth), twipsToPixelsY(WindowHeight));
    arrangeControls();

    const int range = m_rangeChoice;
    // Any stored value other than 0 or 2 selects the "all" button. Checking a button that was not
    // already checked fires chooseRange, which rewrites m_rangeChoice to that index; a stored 7,
    // for example, becomes 1.
    Option1[range == 0 ? 0 : range == 2 ? 2 : 1]->setChecked(true);
    // Set explicitly because no toggle fires when the button was already checked.
    if (range == 2)
        enableRangeBoxes();
    else
        disableRangeBoxes();

    // The remembered numbers are refilled only when restoreRange is 1; otherwise both boxes start
    // empty.
    if (restoreRange == 1) {
        Text1[0]->setText(QString::number(rangeFirst));
        Text1[1]->setText(QString::number(rangeLast));
    } else {
        Text1[0]->clear();
        Text1[1]->clear();
    }

    const int target = m_targetChoice;
    // A stored target outside 0 to 2 selects the fourth button.
    Option2[target >= 0 && target <= 2 ? target : 3]->setChecked(true);

    // The boxes sit a little higher than their captions.
    moveTo(Text1[0], BoxLeft[0], BoxTop - 24);
    moveTo(Text1[1], BoxLeft[1], BoxTop - 24);
    // Each caption sits 50 twips below the top of its box; i/2 pairs captions 0 and 1 with the
    // from box and captions 2 and 3 with the to box.
    for (int i = 0; i < 4; ++i)
        Label1[i]->move(Label1[i]->x(), Text1[i / 2]->y() + twipsToPixelsY(50));

    // Every load resets the heading indent and the margin text to 5, since neither is kept in the
    // memory.
    headingIndent = 5;
    marginText = QStringLiteral("5");
    Label2->setText(QStringLiteral("左の余白： ") + marginText);
}

void PrintOptionsDialog::configureFor(Source source) {
    const bool purchases = source == Source::Purchases;
    PrintCheck1->setChecked(purchases);
    if (purchases) {
        Label8->setText(QStringLiteral("　購入履歴カード印刷"));
        Option1[0]->setText(QStringLiteral("表示中のカードのみ"));
        Option1[2]->setText(QStringLiteral("カード選択"));
        Label1[0]->setText(QStringLiteral("No."));
        Label1[1]->setText(QStringLiteral("から"));
        Label1[2]->setText(QStringLiteral("No."));
        Label1[3]->setText(QStringLiteral("まで"));
    } else {
        Label8->setText(QStringLiteral("　過去当選データ印刷"));
        Option1[0]->setText(QStringLiteral("表示中の回（過去５回）のみ"));
        Option1[2]->setText(QStringLiteral("回数選択"));
        Label1[0]->setText(QStringLiteral("第"));
        Label1[1]->setText(QStringLiteral("回から"));
        Label1[2]->setText(QStringLiteral("第"));
        Label1[3]->setText(QStringLiteral("回まで"));
    }
    // For purchases only targets 2 and 3 are enabled, for draws only 0 and 1. The first of the
    // enabled pair is then checked, which fires chooseTarget.
    for (int i = 0; i < 4; ++i)
        Option2[i]->setEnabled((i >= 2) == purchases);
    Option2[purchases ? 2 : 0]->setChecked(true);
}

void PrintOptionsDialog::chooseRange(int index) {
    m_rangeChoice = index;
    if (index == 2)
        enableRangeBoxes();
    else
        disableRangeBoxes();
}

void PrintOptionsDialog::chooseTarget(int index) {
    m_targetChoice = index;
}

void PrintOptionsDialog::enableRangeBoxes() {
    for (QLineEdit* box : Text1) {
        box->setEnabled(true);
        // The default palette removes the grey set while the box was disabled.
        box->setPalette(QPalette());
    }
}

void PrintOptionsDialog::disableRangeBoxes() {
    for (QLineEdit* box : Text1) {
        box->setEnabled(false);
        QPalette grey = box->palette();
        // The grey is set only in the Disabled colour group, so it shows only while the box is
        // disabled.
        grey.setColor(QPalette::Disabled, QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        box->setPalette(grey);
    }
}

// Records the range and target from the buttons, and checks the typed numbers when a chosen range
// is selected. m_error records whether this check refused.
bool PrintOptionsDialog::checkRange() {
    m_error = false;
    if (Option1[0]->isChecked()) {
        m_rangeChoice = 0;
    } else if (Option1[2]->isChecked()) {
        m_rangeChoice = 2;
        auto refuse = [this](const QString& text) {
            m_program.ask(this, text, MsgIcon::None);
            m_error = true;
            return false;
        };
        // Both boxes must hold text. Each text is run through toHalfWidth before its leading
        // integer is read.
        if (Text1[0]->text().isEmpty() || Text1[1]->text().isEmpty())
            return refuse(QStringLiteral("数字を再入力してください"));
        rangeFirst = leadingInteger(toHalfWidth(Text1[0]->text()));
        rangeLast = leadingInteger(toHalfWidth(Text1[1]->text()));
        // The limit is the card count for purchases and the draw count for draws. With 120 draws,
        // 1 to 120 passes and 0 or 121 is refused. A first number above the limit is caught by the
        // order check, since the last number is already at most the limit.
        const qint64 max = PrintCheck1->isChecked() ? m_program.purchases().cardCount()
                                                    : m_program.draws().drawCount();
        if (rangeFirst < 1 || rangeLast < 1 || rangeLast > max)
            return refuse(QStringLiteral("選択できるのは「 1 から %1 まで」の数字です").arg(max));
        if (rangeLast < rangeFirst)
            return refuse(QStringLiteral("数字は小さい順に入力してください"));
    } else {
        m_rangeChoice = 1;
    }
    // The target is read from the buttons rather than from m_targetChoice; when none of buttons 1
    // to 3 is checked, the target is 0.
    m_targetChoice = Option2[1]->isChecked()   ? 1
                     : Option2[2]->isChecked() ? 2
                     : Option2[3]->isChecked() ? 3
                                               : 0;
    return true;
}

// The range and target are read from the buttons at call time. First, last, indent, margin and
// font come from fields last set by checkRange, load, the scroll bar and the font dialog.
PrintChoice PrintOptionsDialog::choice() const {
    PrintChoice c;
    c.range = Option1[0]->isChecked()   ? PrintChoice::Shown
              : Option1[2]->isChecked() ? PrintChoice::Chosen
                                        : PrintChoice::All;
    c.target = Option2[1]->isChecked()   ? PrintChoice::NumbersAndPrizes
               : Option2[2]->isChecked() ? PrintChoice::Purchases
               : Option2[3]->isChecked() ? PrintChoice::PurchasesAndResults
                                         : PrintChoice::Numbers;
    c.first = rangeFirst;
    c.last = rangeLast;
    c.headingIndent = headingIndent;
    c.margin = static_cast<int>(leadingInteger(marginText));
    c.font = printerFont(fontName, fontSize, fontBold, fontItalic, fontUnderline, fontStrikeout,
                         fontColour);
    return c;
}

void PrintOptionsDialog::showPreview(const QString& text) {
    QString shown = text;
    // CR LF pairs are reduced to a single LF before display.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text2->setPlainText(shown);
}

void PrintOptionsDialog::printChosen() {
    if (!checkRange())
        return;
    // A finished printout closes this window; a cancelled printer dialog leaves it open.
    if (PrintCheck1->isChecked()) {
        if (printPurchases(m_program, this, [this] { return choice(); }))
            close();
    } else if (printDraws(m_program, this, drawListEnd(), [this] { return choice(); })) {
        // The prize amounts were opened with this window for the printout.
        m_windows.close(PrizeAmountsName);
        close();
    }
    // Whether or not the window closed, the margin controls are disabled after printing; they stay
    // so until a preview turns them on again.
    Label2->setEnabled(false);
    HScroll1->setEnabled(false);
}

void PrintOptionsDialog::openPreview() {
    // Grows the window to PreviewHeight but never shrinks it; resizeEvent then lays out the taller
    // preview box.
    if (height() < twipsToPixelsY(PreviewHeight))
        resize(width(), twipsToPixelsY(PreviewHeight));
    refreshPreview();
}

void PrintOptionsDialog::refreshPreview() {
    // A refused range leaves the previous preview text and the margin controls as they were.
    if (!checkRange())
        return;
    if (PrintCheck1->isChecked())
        showPreview(purchasePreview(m_program, choice()));
    else
        showPreview(drawPreview(m_program, drawListEnd(), choice()));
    Label2->setEnabled(true);
    HScroll1->setEnabled(true);
}

void PrintOptionsDialog::followMargin() {
    marginText = QString::number(HScroll1->value());
    Label2->setText(QStringLiteral("左の余白： ") + marginText);
    // The preview follows the margin while it shows a printout.
    if (!Text2->toPlainText().isEmpty())
        refreshPreview();
}

void PrintOptionsDialog::chooseFont() {
    const std::optional<PrintFont> font = m_program.services().dialogs->chooseFont(
        this, printerFont(fontName, fontSize, fontBold, fontItalic, fontUnderline, fontStrikeout,
                          fontColour));
    // Cancelling the font dialog keeps the current font fields.
    if (!font)
        return;
    fontName = font->family;
    // The size is stored as text through float, so 10.5 points becomes "10.5".
    fontSize = QString::number(static_cast<float>(font->pointSize));
    fontBold = flagText(font->bold);
    fontItalic = flagText(font->italic);
    fontUnderline = flagText(font->underline);
    fontStrikeout = flagText(font->strikeout);
    fontColour = QString::number(font->color);
    applyPreviewFont();
}

void PrintOptionsDialog::applyPreviewFont() {
    // The preview shows the printer's font: the chosen one, else the printouts' default.
    const PrintFont font = printerFont(fontName, fontSize, fontBold, fontItalic, fontUnderline,
                                       fontStrikeout, fontColour);
    Text2->setFont(toQFont(font));
    QPalette palette = Text2->palette();
    palette.setColor(QPalette::Text, toQColor(font));
    Text2->setPalette(palette);
}

void PrintOptionsDialog::cancelDialog() {
    // The margin controls are disabled before closing; closeEvent then closes the prize window and
    // remembers the choices.
    Label2->setEnabled(false);
    HScroll1->setEnabled(false);
    close();
}

void PrintOptionsDialog::closeEvent(QCloseEvent* event) {
    // The prize amounts window was opened for the printout and goes with it.
    m_windows.close(PrizeAmountsName);
    remember();
    event->accept();
}

int PrintOptionsDialog::drawListEnd() {
    // The draw results window opened this one; asking it loads it again if it was closed since,
    // listing the latest draws.
    const DrawListView* list = m_windows.as<DrawListView>(forms::DrawResults);
    // Without the draw results window the list end is 0, which drawSource treats as no shown rows.
    return list ? list->listEnd() : 0;
}

void PrintOptionsDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeControls();
}

void PrintOptionsDialog::arrangeControls() {
    const int w = width();
    const int h = height();
    // The title band runs 100 twips past the right edge and is 400 twips tall.
    Label8->setGeometry(0, 0, w + twipsToPixelsX(100), twipsToPixelsY(400));
    Text2->move(twipsToPixelsX(120), twipsToPixelsY(2160));
    // The preview width is the window width less 360 twips, leaving 120 twips on the left and 240
    // on the right. A window narrower than 360 twips leaves the width as it was.
    if (w >= twipsToPixelsX(360))
        Text2->resize(w - twipsToPixelsX(360), Text2->height());
    // The preview height is whatever lies below 2620 twips. At PreviewHeight 7500 the box gets
    // 4880 twips; a window shorter than 2620 twips keeps the earlier height.
    if (h >= twipsToPixelsY(2620))
        Text2->resize(Text2->width(), h - twipsToPixelsY(2620));
    // The hidden checkbox is parked beyond the window's bottom-right corner.
    PrintCheck1->move(w + twipsToPixelsX(100), h + twipsToPixelsY(100));
}

} // namespace kazuna
