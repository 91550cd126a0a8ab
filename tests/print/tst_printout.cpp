/*
 * Unit tests for the printout builders that the print options dialog relies on, fed with tables
 * built in memory instead of data files. drawPrintout and purchasePrintout turn a table and a
 * PrintChoice into a Printout with a heading, a body and a closing block. A Printout gives preview
 * text joined by CRLF, or a PrintDocument of SetFont and Line items. The helpers prizeLines,
 * drawNumberPadding, printerFont and resultText are checked on their own. The last two tests paint
 * documents to PDF files with QPrinter to count pages.
 */
#include "core/print/drawprintout.h"
#include "core/print/purchaseprintout.h"
#include "gui/platform/services.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;

namespace {

// Contact data that the closing block prints on its URL and E-Mail lines.
const MakerContact Contact{QStringLiteral("https://www.example.com/kazuna/"),
                           QStringLiteral("kazuna@example.com"), QStringLiteral("作者")};

// Draw d: main numbers 3, 12, 19, 25, 37, 43 as the file writes them, bonus d % 43 + 1.
DrawTable drawTable(int count) {
    // The table is sized count + 1 so that draw d sits at index d; index 0 stays empty.
    DrawTable table;
    table.resize(count + 1);
    for (int d = 1; d <= count; ++d)
        table[d].setFields({QString::number(d), "0", "3", "12", "19", "25", "37", "43",
                            QString::number(d % 43 + 1)});
    return table;
}

// A prize record: winners and prize per winner of ranks 1..5, then the carry-over.
Record prizeRecord(int draw, QList<qint64> values) {
    // Each record holds the draw, "0", the given values and a trailing "0"; prizeRecord(1, {})
    // gives draw 1 with no prize values at all.
    Record r{QString::number(draw), "0"};
    for (qint64 v : values)
        r.append(QString::number(v));
    r.append("0");
    return r;
}

// A chosen range from first to last, printing numbers only unless another target is passed.
PrintChoice chosen(qint64 first, qint64 last, PrintChoice::Target target = PrintChoice::Numbers) {
    PrintChoice c;
    c.range = PrintChoice::Chosen;
    c.target = target;
    c.first = first;
    c.last = last;
    return c;
}

QString b(int n) {
    return QString(n, QLatin1Char(' '));
}

using Lines = QList<QList<int>>;

// A card of 2002-08-22 (year, month and day as list positions) for `draw`.
PurchaseCard card(int number, int draw, const Lines& lines, int unitsPos = 0, int continuous = 0,
                  int drawsPos = 0) {
    // Positions print as index plus one for month and day: MonthPos 7 and DayPos 21 show as 8月22日.
    PurchaseCard c;
    c.field(PurchaseCard::Number) = number;
    c.field(PurchaseCard::YearPos) = 2;
    c.field(PurchaseCard::Draw) = draw;
    c.field(PurchaseCard::MonthPos) = 7;
    c.field(PurchaseCard::DayPos) = 21;
    // Lines are set from 1, and only the first six numbers of each list are copied.
    for (int k = 1; k <= lines.size(); ++k) {
        CardLine line;
        for (int i = 0; i < 6; ++i)
            line.numbers[i] = lines[k - 1][i];
        c.setLine(k, line);
    }
    // With continuous set, drawsPos 3 covers draws 97 to 100 and drawsPos 1 covers two draws;
    // unitsPos 1 prints 2口 and unitsPos 0 prints 1口.
    c.field(PurchaseCard::Continuous) = continuous;
    c.field(PurchaseCard::UnitsPos) = unitsPos;
    c.field(PurchaseCard::DrawsPos) = drawsPos;
    return c;
}

// Marks the card as checked and stores the result codes in order from FirstCode: one per line for
// a single draw, or one per draw for a continuous card.
CardResult results(const QList<int>& codes) {
    CardResult r;
    r.field(CardResult::Checked) = 1;
    for (int k = 0; k < codes.size(); ++k)
        r.field(CardResult::FirstCode + k) = codes[k];
    return r;
}

const QList<int> A{7, 11, 15, 22, 37, 41};
const QList<int> B{1, 2, 3, 4, 5, 6};
// An all-zero line ends a card's lines; see linesAfterAnEmptyLineAreLeftOut.
const QList<int> Empty{0, 0, 0, 0, 0, 0};

} // namespace

class TstPrintout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawRangeAlignsTheDrawNumbers();
    void drawHeadings_data();
    void drawHeadings();
    void drawNumberPadding_data();
    void drawNumberPadding();
    void drawDocumentFontsAndClosingNotice();
    void prizeLines_data();
    void prizeLines();
    void drawPreviewText();
    void shownRowsPrintAsShown();
    void printerFontFromTheOptionTexts();

    void singleDrawCard();
    void resultsPrintTheYenWon();
    void continuousCardWithResults();
    void linesAfterAnEmptyLineAreLeftOut();
    void purchaseHeadingsAndPreview();
    void resultTexts_data();
    void resultTexts();

    void longHistoryPrintsToSeveralPdfPages();
    void linesWiderThanThePageGoOnBelow();
};

// Padding comes from the last draw of the range. Against 12, draw 7 gets three blanks and 10 gets
// one. With range 7..7 the single draw gets one blank, although the table holds 66.
void TstPrintout::drawRangeAlignsTheDrawNumbers() {
    const DrawTable table = drawTable(66);
    const Printout p =
        drawPrintout({table, 66, {}, nullptr}, chosen(7, 12), PrintForm::Printed, Contact);
    QCOMPARE(p.heading, b(5) + "【Kazuna】過去データ一覧  第 7 回 ～ 第 12 回");
    QCOMPARE(p.body.size(), 6);
    QCOMPARE(p.body[0], b(5) + "第   7 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 08");
    QCOMPARE(p.body[2], b(5) + "第   9 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 10");
    QCOMPARE(p.body[3], b(5) + "第 10 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 11");
    QCOMPARE(p.body[5], b(5) + "第 12 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 13");

    // The margin moves the draw lines only.
    PrintChoice wide = chosen(7, 7);
    wide.margin = 0;
    wide.headingIndent = 2;
    const Printout q = drawPrintout({table, 66, {}, nullptr}, wide, PrintForm::Printed, Contact);
    QCOMPARE(q.heading, b(2) + "【Kazuna】過去データ一覧  第 7 回");
    QCOMPARE(q.body, QStringList{"第 7 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 08"});
    QCOMPARE(q.closing.first(), b(2) + QString(61, '-'));
}

// range holds the PrintChoice::Range value: 0 for the shown rows, 1 for all, 2 for chosen. With 0
// and 1, first and last are ignored.
void TstPrintout::drawHeadings_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("previewed");
    QTest::addColumn<int>("lines");
    const QString t = b(5) + "【Kazuna】過去データ一覧";
    QTest::newRow("5 to 5") << 2 << 5 << 5 << t + "  第 5 回" << t + "・ 第 5 回" << 1;
    QTest::newRow("9 to 10") << 2 << 9 << 10 << t + "  第 9 回 ～ 第 10 回"
                             << t + "・ 第 9 回 ～ 第 10 回" << 2;
    QTest::newRow("all") << 1 << 0 << 0 << t + "  第 1 回 ～ 第 66 回"
                         << t + "・ 第 1 回 ～ 第 66 回" << 66;
    QTest::newRow("shown") << 0 << 0 << 0 << t + "  第 62 回 ～ 第 66 回"
                           << t + "・ 第 62 回 ～ 第 66 回" << 5;
}

void TstPrintout::drawHeadings() {
    QFETCH(int, range);
    QFETCH(int, first);
    QFETCH(int, last);
    const DrawTable table = drawTable(66);
    DrawPrintSource source{table, 66, {}, nullptr};
    // The shown rows carry only their draw numbers here, 62 to 66, which fix the heading and the
    // five body lines of the shown range.
    for (int r = 0; r < 5; ++r)
        source.shown[r].draw = QString::number(62 + r);
    PrintChoice c = chosen(first, last);
    QFETCH(QString, printed);
    QFETCH(QString, previewed);
    QFETCH(int, lines);
    c.range = PrintChoice::Range(range);
    // Both forms give the same heading texts and body; only the field read differs.
    for (PrintForm form : {PrintForm::Printed, PrintForm::Previewed}) {
        const Printout p = drawPrintout(source, c, form, Contact);
        QCOMPARE(p.heading, printed);
        QCOMPARE(p.previewHeading, previewed);
        QCOMPARE(p.body.size(), lines);
    }
}

// Blanks are one plus two for each digit the draw number lacks against the last draw. Worked
// values: 7 of 150 is two digits short, 1 + 4 = 5; 42 of 150 is 1 + 2 = 3.
void TstPrintout::drawNumberPadding_data() {
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("blanks");
    QTest::newRow("5 of 9") << 5 << 9 << 1;
    QTest::newRow("7 of 66") << 7 << 66 << 3;
    QTest::newRow("10 of 66") << 10 << 66 << 1;
    QTest::newRow("7 of 150") << 7 << 150 << 5;
    QTest::newRow("42 of 150") << 42 << 150 << 3;
    QTest::newRow("150 of 150") << 150 << 150 << 1;
    // Four-digit histories keep the alignment going.
    QTest::newRow("7 of 2130") << 7 << 2130 << 7;
    QTest::newRow("150 of 2130") << 150 << 2130 << 3;
    QTest::newRow("1000 of 2130") << 1000 << 2130 << 1;
}

void TstPrintout::drawNumberPadding() {
    QFETCH(int, draw);
    QFETCH(int, last);
    QFETCH(int, blanks);
    QCOMPARE(kazuna::drawNumberPadding(draw, last), blanks);
}

// The document starts with the default font at 11 points, then blank line, heading, blank line and
// the body line. It switches to 9 points for three blank lines and the closing block framed by 61
// dashes.
void TstPrintout::drawDocumentFontsAndClosingNotice() {
    const DrawTable table = drawTable(66);
    const PrintChoice c = chosen(5, 5);
    const PrintDocument doc =
        drawPrintout({table, 66, {}, nullptr}, c, PrintForm::Printed, Contact).document(c.font);
    PrintFont font;
    font.family = QStringLiteral("MS Pゴシック");
    font.pointSize = 11;
    PrintFont small = font;
    small.pointSize = 9;
    const QString h = b(5);
    const QList<PrintItem> expected = {
        {PrintItem::SetFont, {}, font},
        {PrintItem::Line, "", {}},
        {PrintItem::Line, h + "【Kazuna】過去データ一覧  第 5 回", {}},
        {PrintItem::Line, "", {}},
        {PrintItem::Line, h + "第 5 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 06", {}},
        {PrintItem::SetFont, {}, small},
        {PrintItem::Line, "", {}},
        {PrintItem::Line, "", {}},
        {PrintItem::Line, "", {}},
        {PrintItem::Line, h + QString(61, '-'), {}},
        {PrintItem::Line, h + "  最後に・・・", {}},
        {PrintItem::Line, h + "  当選番号の案内は､万全を尽くしますが､最終的なご確認は", {}},
        {PrintItem::Line, h + "  発売元発表のものと照合してください｡", {}},
        {PrintItem::Line, h + "  当方では､いかなる損害に対しましても一切の責任を負いかねます｡", {}},
        {PrintItem::Line, h + "  あらかじめご了承ください｡", {}},
        {PrintItem::Line, h + "    URL    : https://www.example.com/kazuna/", {}},
        {PrintItem::Line, h + "    E-Mail : kazuna@example.com", {}},
        {PrintItem::Line, h + QString(61, '-'), {}},
    };
    QCOMPARE(doc.items().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(doc.items()[i] == expected[i], qPrintable(QString::number(i)));
}

// Values are winners and prize per winner for ranks 1 to 5, then the carry-over. Prize lines sit
// at margin 5 plus 16 blanks. Rank 1 with no winner shows 該当なし padded to keep the columns. Any
// other rank with no winner prints its zeros.
void TstPrintout::prizeLines_data() {
    QTest::addColumn<QList<qint64>>("values");
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("lines");
    const QString in = b(5 + 16);
    QTest::newRow("first prize won")
        << QList<qint64>{2, 45513600, 2, 40961900, 262, 375200, 12413, 6900, 174452, 1000, 0}
        << int(PrintForm::Printed)
        << QStringList{in + "１等：2口 ￥45,513,600.-　" + b(6) + "２等：2口 ￥40,961,900.-　" +
                           b(6) + "３等：262口 ￥375,200.-　",
                       in + "４等：12413口 ￥6,900.-　" + b(7) + "５等：174452口 ￥1,000.-　",
                       in + "キャリーオーバー：  ￥0.-　"};
    QTest::newRow("no first prize, previewed")
        << QList<qint64>{0, 0, 7, 13188800, 195, 568100, 8426, 11500, 144860, 1000, 102580607}
        << int(PrintForm::Previewed)
        << QStringList{in + "１等：" + b(6) + "該当なし" + b(16) + "２等：7口 ￥13,188,800.-　" +
                           b(6) + "３等：195口 ￥568,100.-　",
                       in + "４等：8426口 ￥11,500.-　" + b(7) + "５等：144860口 ￥1,000.-　",
                       in + "キャリーオーバー：￥102,580,607.-　"};
    QTest::newRow("no second prize prints its zeros")
        << QList<qint64>{1, 600000000, 0, 0, 100, 500000, 9000, 9000, 200000, 1000, 1884619690}
        << int(PrintForm::Printed)
        << QStringList{in + "１等：1口 ￥600,000,000.-　" + b(6) + "２等：0口 ￥0.-　" + b(6) +
                           "３等：100口 ￥500,000.-　",
                       in + "４等：9000口 ￥9,000.-　" + b(7) + "５等：200000口 ￥1,000.-　",
                       in + "キャリーオーバー：  ￥1,884,619,690.-　"};
}

void TstPrintout::prizeLines() {
    QFETCH(QList<qint64>, values);
    QFETCH(int, form);
    QFETCH(QStringList, lines);
    PrizeTable prizes;
    prizes.setRecords({prizeRecord(1, {}), prizeRecord(2, values)});
    // Arguments are the draw to print and the margin; record 2 holds draw 2.
    QCOMPARE(kazuna::prizeLines(prizes, 2, 5, PrintForm(form)), lines);
    // A draw the prize file does not reach has no prize lines.
    QVERIFY(kazuna::prizeLines(prizes, 3, 5, PrintForm::Printed).isEmpty());
    QVERIFY(kazuna::prizeLines(PrizeTable{}, 2, 5, PrintForm::Printed).isEmpty());
}

void TstPrintout::drawPreviewText() {
    const DrawTable table = drawTable(3);
    PrizeTable prizes;
    prizes.setRecords({prizeRecord(1, {0, 0, 1, 100, 2, 50, 3, 20, 4, 10, 5}),
                       prizeRecord(2, {1, 900, 1, 100, 2, 50, 3, 20, 4, 10, 0})});
    PrintChoice c = chosen(2, 3, PrintChoice::NumbersAndPrizes);
    c.margin = 1;
    c.headingIndent = 0;
    const Printout p = drawPrintout({table, 3, {}, &prizes}, c, PrintForm::Previewed, Contact);
    const QString in = b(17);
    QCOMPARE(p.preview(), "【Kazuna】過去データ一覧・ 第 2 回 ～ 第 3 回\r\n\r\n"
                          " 第 2 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 03\r\n" +
                              in + "１等：1口 ￥900.-　" + b(6) + "２等：1口 ￥100.-　" + b(6) +
                              "３等：2口 ￥50.-　\r\n" + in + "４等：3口 ￥20.-　" + b(7) +
                              "５等：4口 ￥10.-　\r\n" + in +
                              "キャリーオーバー：￥0.-　\r\n"
                              // Draw 3 has no prize record: its prize lines are left out.
                              " 第 3 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 04\r\n"
                              "\r\n\r\n\r\n" +
                              QString(61, '-') +
                              "\r\n  最後に・・・\r\n"
                              "  当選番号の案内は､万全を尽くしますが､最終的なご確認は\r\n"
                              "  発売元発表のものと照合してください｡\r\n"
                              "  当方では､いかなる損害に対しましても一切の責任を負いかねます｡\r\n"
                              "  あらかじめご了承ください｡\r\n"
                              "    URL    : https://www.example.com/kazuna/\r\n"
                              "    E-Mail : kazuna@example.com\r\n" +
                              QString(61, '-') + "\r\n");
}

// Shown rows print the texts of the shown list, bonus 09, instead of the table's bonus for draw
// 62, which is 20.
void TstPrintout::shownRowsPrintAsShown() {
    const DrawTable table = drawTable(66);
    DrawPrintSource source{table, 66, {}, nullptr};
    for (int r = 0; r < 5; ++r)
        source.shown[r] = {QString::number(62 + r), {"03", "12", "19", "25", "37", "43"}, "09"};
    PrintChoice c;
    c.range = PrintChoice::Shown;
    const Printout p = drawPrintout(source, c, PrintForm::Printed, Contact);
    QCOMPARE(p.body.size(), 5);
    QCOMPARE(p.body[0], b(5) + "第 62 回    本数字： 03, 12, 19, 25, 37, 43    ボーナス： 09");
}

// An empty family yields the default font whatever the other texts say; otherwise the size accepts
// fractions such as 10.5 and the colour text is read as a number.
void TstPrintout::printerFontFromTheOptionTexts() {
    QCOMPARE(printerFont({}, "20", "True", "True", "True", "True", "255"),
             PrintChoice::defaultFont());
    const PrintFont f = printerFont("IPAPGothic", "10.5", "True", "False", "False", "True",
                                    QString::number(0xFF0000));
    QCOMPARE(f.family, QStringLiteral("IPAPGothic"));
    QCOMPARE(f.pointSize, 10.5);
    QVERIFY(f.bold && !f.italic && !f.underline && f.strikeout);
    QCOMPARE(f.color, 0xFF0000u);
}

// A card prints its number and date, its draw with units and price, then each line followed by a
// blank line, and a further blank at the end. Worked price: 2 lines × 2 units × ￥200 = ￥800. With
// results, each line gains "  -->  " and its result text.
void TstPrintout::singleDrawCard() {
    CardStore store;
    store.append(card(1, 97, {A, B}, 1), results({3, 6}));
    PrintChoice c;
    c.range = PrintChoice::Shown;
    c.target = PrintChoice::Purchases;
    const QString l = b(5);
    const QStringList plain = {
        l + "No. 1  購入日： 2002年8月22日",
        l + b(9) + "第 97回" + b(4) + "各口数： 2口" + b(4) + "購入金額： ￥800.-",
        l + b(20) + "07  11  15  22  37  41",
        "",
        l + b(20) + "01  02  03  04  05  06",
        "",
        "",
    };
    QCOMPARE(purchasePrintout(store, 1, c, Contact).body, plain);

    c.target = PrintChoice::PurchasesAndResults;
    QStringList withResults = plain;
    withResults[2] += "  -->  ３等";
    withResults[4] += "  -->  はずれ";
    QCOMPARE(purchasePrintout(store, 1, c, Contact).body, withResults);
}

// Card 1 has two units, and line A ranked 3 at 550,400 per unit: 2 × 550,400 = 1,100,800. Card 2
// won rank 5 at 1,000 in draw 1. Draw 2 has no prize record, so it adds "＋未発表". Card 3 lost and
// prints no money line.
void TstPrintout::resultsPrintTheYenWon() {
    PrizeTable prizes;
    // Draw 1 only: record i holds draw i.
    prizes.setRecords({{"1", "0", "0", "0", "5", "10000000", "100", "550400", "5000", "9800",
                        "90000", "1000", "0", "0"}});
    CardStore store;
    // Two units a line: 2 × 550,400.
    store.append(card(1, 1, {A, B}, 1), results({3, 6}));
    // Draws 1 and 2; draw 2's prizes are not out yet.
    store.append(card(2, 1, {A}, 0, 1, 1), results({5, 4}));
    // Won nothing: no line.
    store.append(card(3, 1, {A}), results({6}));
    PrintChoice c = chosen(1, 3, PrintChoice::PurchasesAndResults);
    const DrawTable draws;
    // The money line needs a MoneyBasis; here the draw table is empty and only the prize table
    // supplies amounts.
    const MoneyBasis money(draws, 0, prizes);
    const QStringList body = purchasePrintout(store, 1, c, Contact, &money).body;
    QCOMPARE(
        body.filter(QStringLiteral("当選金額")),
        (QStringList{b(25) + "当選金額： ￥1,100,800.-", b(25) + "当選金額： ￥1,000.-＋未発表"}));
    // The card's line follows its numbers.
    QCOMPARE(body[6], b(25) + "当選金額： ￥1,100,800.-");
    // Without the results, no money.
    c.target = PrintChoice::Purchases;
    QVERIFY(purchasePrintout(store, 1, c, Contact, &money).body.filter("当選金額").isEmpty());
}

// Only card 2 falls in the chosen range 2..2, although card 1 is the shown one. Draws 97 to 100
// cost 4 × ￥200 = ￥800, and the four result codes print in draw order joined by ",  ".
void TstPrintout::continuousCardWithResults() {
    CardStore store;
    store.append(card(1, 90, {B}));
    store.append(card(2, 97, {A}, 0, 1, 3), results({1, 6, 0, 0}));
    PrintChoice c = chosen(2, 2, PrintChoice::PurchasesAndResults);
    const Printout p = purchasePrintout(store, 1, c, Contact);
    QCOMPARE(p.body, (QStringList{
                         b(5) + "No. 2  購入日： 2002年8月22日",
                         b(14) + "第 97回 ～ 第 100回" + b(4) + "各口数： 1口" + b(4) +
                             "購入金額： ￥800.-",
                         b(25) + "07  11  15  22  37  41  -->  １等,  はずれ,  未照会,  未照会",
                         "",
                         "",
                     }));
}

// The empty second line stops the card, so line B is never printed. The price counts the one line:
// ￥200. The body is the header, the draw line, line A and two blanks.
void TstPrintout::linesAfterAnEmptyLineAreLeftOut() {
    CardStore store;
    store.append(card(1, 97, {A, Empty, B}, 0));
    PrintChoice c;
    c.range = PrintChoice::All;
    c.target = PrintChoice::Purchases;
    const Printout p = purchasePrintout(store, 1, c, Contact);
    QCOMPARE(p.body.size(), 5);
    QVERIFY(p.body[1].endsWith("購入金額： ￥200.-"));
    QCOMPARE(p.body[2], b(25) + "07  11  15  22  37  41");
}

// The heading stays at five blanks even with margin 0; a range of cards prints "No. 1  ～ No. 3 ",
// and the shown range with index 2 prints card 2 alone.
void TstPrintout::purchaseHeadingsAndPreview() {
    CardStore store;
    for (int i = 1; i <= 3; ++i)
        store.append(card(i, 96 + i, {A}));
    PrintChoice c = chosen(1, 3, PrintChoice::Purchases);
    c.margin = 0;
    QCOMPARE(purchasePrintout(store, 2, c, Contact).heading,
             b(5) + "【Kazuna】購入履歴データ一覧  No. 1  ～ No. 3 ");
    c.range = PrintChoice::Shown;
    const Printout p = purchasePrintout(store, 2, c, Contact);
    QCOMPARE(p.heading, b(5) + "【Kazuna】購入履歴データ一覧  No. 2 ");
    const QString h = b(5);
    QCOMPARE(p.preview(), h +
                              "【Kazuna】購入履歴データ一覧  No. 2 \r\n"
                              "No. 2  購入日： 2002年8月22日\r\n" +
                              b(9) + "第 98回" + b(4) + "各口数： 1口" + b(4) +
                              "購入金額： ￥200.-\r\n" + b(20) +
                              "07  11  15  22  37  41\r\n\r\n\r\n\r\n\r\n" + h + QString(61, '-') +
                              "\r\n" + h + " 【 Kazuna 】   ～ﾊﾞｰｼﾞｮﾝ 1.0.0 ～ \r\n" + h +
                              "           作成者：　作者\r\n" + h +
                              "  URL    : https://www.example.com/kazuna/\r\n" + h +
                              "  E-Mail : kazuna@example.com\r\n" + h + QString(61, '-') + "\r\n");
    // Printed, the closing block is at 9 points after two blank lines.
    const QList<PrintItem> items = p.document(c.font).items();
    // Counting back from the end: six closing lines, two blank lines, then the SetFont that
    // switches to 9 points.
    const qsizetype smaller = items.size() - 6 - 2 - 1;
    QCOMPARE(items[smaller].kind, PrintItem::SetFont);
    QCOMPARE(items[smaller].font.pointSize, 9.0);
}

// Codes 1 to 5 give the rank, 0 未照会 and 6 はずれ; any other code, including negative ones, prints
// "---".
void TstPrintout::resultTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "未照会";
    QTest::newRow("1") << 1 << "１等";
    QTest::newRow("5") << 5 << "５等";
    QTest::newRow("6") << 6 << "はずれ";
    QTest::newRow("7") << 7 << "---";
    QTest::newRow("-1") << -1 << "---";
}

void TstPrintout::resultTexts() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(resultText(code), text);
}

// The document holds 2000 draw lines, 3 heading lines, 3 blank lines and a 9-line closing block.
// paintDocument returns its page count, which must match the page objects in the written PDF.
void TstPrintout::longHistoryPrintsToSeveralPdfPages() {
    const DrawTable table = drawTable(2000);
    PrintChoice c;
    c.range = PrintChoice::All;
    const PrintDocument doc =
        drawPrintout({table, 2000, {}, nullptr}, c, PrintForm::Printed, Contact).document(c.font);
    QCOMPARE(doc.lines().size(), 2000 + 3 + 3 + 9);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const int pages = paintDocument(printer, doc);
    // Some 50 lines fit on a page.
    QVERIFY2(pages >= 20 && pages <= 60, qPrintable(QString::number(pages)));

    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Latin-1 keeps each byte as one character, so the binary PDF can be searched as text.
    const QString bytes = QString::fromLatin1(pdf.readAll());
    QVERIFY(bytes.startsWith(QStringLiteral("%PDF")));
    // The lookahead keeps the "/Pages" tree node out of the count, leaving one match per page.
    QCOMPARE(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), pages);
}

void TstPrintout::linesWiderThanThePageGoOnBelow() {
    QTemporaryDir dir;
    // Each call writes 150 copies of one line to the same file and returns the pages used, so page
    // counts compare line widths.
    auto pagesOf = [&](const QString& line) {
        PrintDocument doc;
        doc.setFont(PrintChoice::defaultFont());
        for (int i = 0; i < 150; ++i)
            doc.addLine(line);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("wide.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        return paintDocument(printer, doc);
    };
    const QString prizes = QStringLiteral("１等：2口 ￥45,513,600.-　      ");
    const int narrow = pagesOf(prizes);
    // Three times as wide as the page: every line takes three.
    const int wide = pagesOf(prizes.repeated(12));
    // One page of slack is allowed on the tripled count, since the wrapped lines need not fill the
    // last page the same way.
    QVERIFY2(narrow >= 2 && wide >= 3 * narrow - 1,
             qPrintable(QStringLiteral("%1 %2").arg(narrow).arg(wide)));
}

QTEST_MAIN(TstPrintout)
#include "tst_printout.moc"
