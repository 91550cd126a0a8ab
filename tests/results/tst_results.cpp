/*
 * Tests results files from reading to storage. parseResults reads the public layout and the
 * folder's own nine-field layout, and rejects bad input with messages that name the line.
 * importResults merges through DrawHistory into OldData.dat and HitData2.dat, keeping a backup of
 * each replaced file. A forked child killed at a save step checks that recoverInterruptedSave
 * leaves either the old pair of files or the new pair. The exports of history, statistics and
 * cards are checked byte for byte, and writeExport is checked against data files, folders, pipes,
 * devices and a full disk. Most cases write fixture files into a QTemporaryDir first, then call
 * DrawHistory::reload before merging or exporting.
 */
#include "core/common/safesave.h"
#include "core/draws/drawhistory.h"
#include "core/draws/resultsfile.h"
#include "core/draws/resultsmerge.h"
#include "core/purchases/purchasebook.h"
#include "core/purchases/winrecords.h"
#include "core/results/cardexport.h"
#include "core/results/exportfile.h"
#include "core/results/historyfiles.h"
#include "filelines.h"
#include "filesizelimit.h"
#include "testenv.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kazuna;
using namespace kazuna::test;

namespace {

const QByteArray Header = ResultsHeader;
// The first three real draws, in the public layout and in our own files.
const QByteArray Public[] = {
    "1,2000/10/05,2,8,10,13,27,30,39,2,2,262,12413,174452,45513600,40961900,375200,6900,1000,0",
    "2,2000/10/12,1,9,16,20,21,43,5,0,7,195,8426,144860,0,13188800,568100,11500,1000,102580607",
    "3,2000/10/19,1,5,15,31,36,38,13,2,8,164,9450,181437,121348100,15762800,922700,14100,1000,0"};
// Own-layout draw lines: draw number, a field that must be 0, six numbers and the bonus, ending in
// CR LF.
const QByteArray Draws[] = {"1,0,2,8,10,13,27,30,39\r\n", "2,0,1,9,16,20,21,43,5\r\n",
                            "3,0,1,5,15,31,36,38,13\r\n"};
// Prize lines: draw number, 0, then a winner count and an amount for ranks 1 to 5, then two more
// fields. Draw 1's public row gives the pairs 2/45513600, 2/40961900, 262/375200, 12413/6900 and
// 174452/1000. Draw 2's carry-over 102580607 lands in the thirteenth field.
const QByteArray Prizes[] = {
    "1,0,2,45513600,2,40961900,262,375200,12413,6900,174452,1000,0,0\r\n",
    "2,0,0,0,7,13188800,195,568100,8426,11500,144860,1000,102580607,0\r\n",
    "3,0,2,121348100,8,15762800,164,922700,9450,14100,181437,1000,0,0\r\n"};

// Draws are 1-based indexes into Public. Every row, and the header too, ends with eol, so a file
// can be built with a final line break for CR LF, LF or CR.
QByteArray publicFile(std::initializer_list<int> draws, const QByteArray& eol = "\r\n") {
    QByteArray out = Header + eol;
    for (int d : draws)
        out += Public[d - 1] + eol;
    return out;
}

// Joins the 1-based lines from to to, both included. join(Draws, 1, 3) is the whole three-draw
// file.
QByteArray join(const QByteArray* lines, int from, int to) {
    QByteArray out;
    for (int i = from; i <= to; ++i)
        out += lines[i - 1];
    return out;
}

QByteArray sjis(const QByteArray& utf8) {
    QStringEncoder enc("Shift_JIS");
    return enc.encode(QString::fromUtf8(utf8));
}

// Merges a results file into the history of `folder` as the program does, through its owner.
ResultsImport importInto(const QString& folder, const QByteArray& incoming, bool replace = false) {
    DrawHistory history(folder);
    history.reload();
    // reload must come first, or the merge is planned against a history that has not read the
    // folder yet.
    return importResults(history, parseResults(incoming), replace);
}

} // namespace

class TstResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsLayouts_data();
    void readsLayouts();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void fileCutShortIsRefused();
    void mergesIntoFolder_data();
    void mergesIntoFolder();
    void differingDrawReplacedOnlyWhenAsked();
    void mergeKeepsEveryOtherLine();
    void refusesDamagedHistory();
    void killBetweenTheTwoFilesLeavesOldOrNewPair_data();
    void killBetweenTheTwoFilesLeavesOldOrNewPair();
    void realHistoryRoundTrip();
    void statistics();
    void cardsWithEveryLinesRank();
    void exportsNeverHurtTheData();
    void exportOntoFullDiskFails();
};

void TstResults::readsLayouts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("prizes");
    QTest::newRow("public, UTF-8, CR LF") << publicFile({1, 2, 3}) << 3 << true;
    QTest::newRow("public, UTF-8 with BOM, LF")
        << "\xEF\xBB\xBF" + publicFile({1, 2}, "\n") << 2 << true;
    QTest::newRow("public, Shift_JIS") << sjis(publicFile({1, 2, 3})) << 3 << true;
    // The draws come back ascending even when the file lists them newest first, as the loop in
    // readsLayouts checks.
    QTest::newRow("public, newest first") << publicFile({3, 2, 1}) << 3 << true;
    // Cutting the header just before the first prize column leaves the nine number columns, so the
    // row has no prizes.
    QTest::newRow("public, nine columns")
        << Header.left(Header.indexOf(",1等")) + "\n2,2000/10/12,1,9,16,20,21,43,5\n"
        << 1 << false;
    // Amounts quoted with thousands commas and a yen suffix, a day without a leading zero and text
    // in place of the carry-over must all still read.
    QTest::newRow("public, quoted amounts, unpadded date")
        << Header + "\n1,2000/10/5,2,8,10,13,27,30,39,2,2,262,\"12,413\",174452,45513600,"
                    "40961900,375200,6900,\"1,000円\",該当なし\n"
        << 1 << true;
    QTest::newRow("public, CR only") << publicFile({1, 2, 3}, "\r") << 3 << true;
    // Found by their names: the bonus first and an unknown column among the numbers.
    QTest::newRow("public, columns re-ordered, unknown ones among them")
        << QByteArray("BONUS数字,開催回,曜日,第6数字,第5数字,第4数字,第3数字,第2数字,第1数字,日付\n"
                      "39,1,木,30,27,13,10,8,2,2000/10/05\n")
        << 1 << false;
    // Prize columns are found by their header names, not by where they stand.
    QTest::newRow("public, prize columns re-ordered")
        << QByteArray("開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字,BONUS数字,"
                      "キャリーオーバー,1等賞金,2等賞金,3等賞金,4等賞金,5等賞金,1等口数,2等口数,"
                      "3等口数,4等口数,5等口数\r\n"
                      "1,2000/10/05,2,8,10,13,27,30,39,0,45513600,40961900,375200,6900,1000,2,2,"
                      "262,12413,174452\r\n")
        << 1 << true;
    QTest::newRow("numbers without a date column")
        << QByteArray("開催回,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字,BONUS数字\n"
                      "1,2,8,10,13,27,30,39\n")
        << 1 << false;
    // The own layout has no header and no prizes.
    QTest::newRow("own layout") << join(Draws, 1, 3) << 3 << false;
}

void TstResults::readsLayouts() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(bool, prizes);
    const ResultsFile file = parseResults(bytes);
    QVERIFY2(file.ok(), qPrintable(file.error));
    QCOMPARE(file.draws.size(), count);
    // The draws must be consecutive from the first one, whatever order the rows came in.
    const ResultDraw& first = file.draws.first();
    QCOMPARE(first.hasPrizes, prizes);
    for (int i = 0; i < count; ++i)
        QCOMPARE(file.draws[i].draw, first.draw + i);
    if (first.draw == 1) {
        QCOMPARE(first.numbersText(), QStringLiteral("2,8,10,13,27,30 + 39"));
        if (prizes) {
            // For draw 1 the fourth-rank winner count is 12413, and the prizes per winner are
            // 45513600 for first and 1000 for fifth, all from Public[0].
            QCOMPARE(first.winners(4), 12413);
            QCOMPARE(first.prizePerWinner(1), 45513600);
            QCOMPARE(first.prizePerWinner(5), 1000);
        }
    }
}

void TstResults::refusesBadFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // Under the header its fields call for: the numbers only, or with the prizes.
    auto row = [](const char* line) -> QByteArray {
        if (QByteArray(line).count(',') + 1 == 20)
            return Header + "\r\n" + Public[0] + "\r\n" + line + "\r\n";
        return NumbersHeader + "\r\n" + QByteArray(Public[0]).left(31) + "\r\n" + line + "\r\n";
    };
    QTest::newRow("number 44") << row("2,2000/10/12,1,9,16,20,21,44,5")
                               << "3行目：第2回の第6数字 44 は 1～43 ではありません。";
    QTest::newRow("number 0") << row("2,2000/10/12,0,9,16,20,21,43,5")
                              << "3行目：第2回の第1数字 0 は 1～43 ではありません。";
    QTest::newRow("number twice") << row("2,2000/10/12,1,9,16,20,21,9,5")
                                  << "3行目：第2回の数字 9 が2度あります。";
    QTest::newRow("bonus among mains") << row("2,2000/10/12,1,9,16,20,21,43,21")
                                       << "3行目：第2回のボーナス数字 21 が本数字と同じです。";
    QTest::newRow("bonus 44") << row("2,2000/10/12,1,9,16,20,21,43,44")
                              << "3行目：第2回のボーナス数字 44 は 1～43 ではありません。";
    QTest::newRow("not a number") << row("2,2000/10/12,1,9,16,20,21,4x,5")
                                  << "3行目：第2回の第6数字「4x」が数字ではありません。";
    QTest::newRow("no date") << row("2,,1,9,16,20,21,43,5")
                             << "3行目：日付「」が読めません（YYYY/MM/DD）。";
    QTest::newRow("too few columns") << row("2,2000/10/12,1,9,16,20,21,43")
                                     << "3行目：項目が8個しかありません（9個のはずです）。";
    // Here the row has nine fields under the 20-column header, so the count is judged against the
    // header the file uses.
    QTest::newRow("short row under the full header")
        << Header + "\r\n" + Public[0] + "\r\n2,2000/10/12,1,9,16,20,21,43,5\r\n"
        << "3行目：項目が9個しかありません（20個のはずです）。";
    QTest::newRow("a field past the header") << row("2,2000/10/12,1,9,16,20,21,43,5,7")
                                             << "3行目：項目が10個あります（9個のはずです）。";
    QTest::newRow("header without the bonus")
        << QByteArray("開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字\r\n"
                      "1,2000/10/05,2,8,10,13,27,30\r\n")
        << "1行目：見出しに「BONUS数字」の列がありません。";
    QTest::newRow("prize columns in part") << NumbersHeader + ",1等口数\r\n"
                                           << "1行目：見出しに「2等口数」の列がありません。";
    QTest::newRow("column twice") << NumbersHeader + ",第1数字\r\n"
                                  << "1行目：見出しに「第1数字」が2度あります。";
    QTest::newRow("quote never closed")
        << row("2,\"2000/10/12,1,9,16,20,21,43,5") << "3行目：引用符（\"）が閉じていません。";
    // An incoming own-layout file without a final line break is refused as possibly cut. A stored
    // history file missing its last line end is still read (see mergeKeepsEveryOtherLine).
    QTest::newRow("own layout, no line break after the last row")
        << QByteArray("1,0,2,8,10,13,27,30,39\n2,0,1,9,16,20,21,43,5")
        << "2行目：最後の行が改行で終わっていません（ファイルが途中で切れているかもしれません）。";
    QTest::newRow("bad prize") << row("2,2000/10/12,1,9,16,20,21,43,5,0,7,195,8426,144860,0,"
                                      "13188800,568100,?,1000,102580607")
                               << "3行目：第2回の4等賞金「?」が金額ではありません。";
    QTest::newRow("draw twice") << row("1,2000/10/05,2,8,10,13,27,30,39")
                                << "3行目：第1回が2行目にもあります。";
    // In the own layout the second field must be 0.
    QTest::newRow("own layout, wrong aux field")
        << QByteArray("1,5,2,8,10,13,27,30,39\r\n") << "1行目：2番目の項目「5」は 0 のはずです。";
    QTest::newRow("own layout, ten fields") << QByteArray("1,0,2,8,10,13,27,30,39,1\r\n")
                                            << "1行目：項目が10個あります（9個のはずです）。";
    QTest::newRow("html page")
        << QByteArray("<!DOCTYPE html>\n<html></html>\n")
        << "1行目：当選番号のファイルではありません（「開催回」の見出し行も、当選番号の行もありま"
           "せん）。";
    // A header with no rows and an empty file give the same error.
    QTest::newRow("header only") << Header + "\r\n"
                                 << "当選番号が1件もありません。";
    QTest::newRow("empty") << QByteArray() << "当選番号が1件もありません。";
    QTest::newRow("neither UTF-8 nor Shift_JIS")
        << Header + "\r\n\xFF\xFF\xFF\r\n"
        << "文字コードが UTF-8 でも Shift_JIS でもありません。";
}

void TstResults::refusesBadFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    // Whatever the error, no draw may be returned with it.
    const ResultsFile file = parseResults(bytes);
    QCOMPARE(file.error, error);
    QVERIFY(file.draws.isEmpty());
}

// A download or a copy cut anywhere inside its last row, in any field, is refused whole.
void TstResults::fileCutShortIsRefused() {
    const QByteArray whole = publicFile({1, 2, 3});
    const qsizetype lastRow = whole.size() - 2 - qstrlen(Public[2]);
    for (qsizetype cut = lastRow + 1; cut < whole.size() - 2; ++cut) {
        const ResultsFile file = parseResults(whole.left(cut));
        QVERIFY2(file.error.startsWith(QStringLiteral("4行目：最後の行が改行で終わっていません")),
                 qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(file.error)));
        QVERIFY(file.draws.isEmpty());
    }
    // The same bytes uncut must parse, so the refusals come from the cut alone.
    QVERIFY(parseResults(whole).ok());
}

void TstResults::mergesIntoFolder_data() {
    QTest::addColumn<QByteArray>("draws");
    QTest::addColumn<QByteArray>("prizes");
    QTest::addColumn<QByteArray>("incoming");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("drawsAfter");
    QTest::addColumn<QByteArray>("prizesAfter");
    const QByteArray all = join(Draws, 1, 3);
    const QByteArray allPrizes = join(Prizes, 1, 3);
    // Draw 1 and its prizes are stored. Importing draws 1 to 3 adds draws 2 and 3 and their
    // prizes.
    QTest::newRow("appends draws and prizes")
        << join(Draws, 1, 1) << join(Prizes, 1, 1) << publicFile({1, 2, 3})
        << int(ResultsImport::Changed) << "第2回～第3回（2回分）を追加しました。当選金額：2回分"
        << all << allPrizes;
    QTest::newRow("into an empty folder")
        << QByteArray() << QByteArray() << publicFile({1}) << int(ResultsImport::Changed)
        << "第1回（1回分）を追加しました。当選金額：1回分" << join(Draws, 1, 1)
        << join(Prizes, 1, 1);
    QTest::newRow("same again changes nothing")
        << all << allPrizes << publicFile({1, 2, 3}) << int(ResultsImport::UpToDate)
        << "新しい当選番号はありません（第3回まで登録済みです）。" << all << allPrizes;
    // The history ends at draw 1 and the file holds only draw 3, so the merge is refused and
    // nothing changes.
    QTest::newRow("gap refused") << join(Draws, 1, 1) << join(Prizes, 1, 1) << publicFile({3})
                                 << int(ResultsImport::Refused)
                                 << "第2回がありません（第1回まで登録済みです）。"
                                 << join(Draws, 1, 1) << join(Prizes, 1, 1);
    // The incoming file holds draws 2 and 4. The gap inside it refuses the whole file, so even
    // draw 2 is not added.
    QTest::newRow("gap inside the file refused")
        << join(Draws, 1, 1) << QByteArray() << join(Draws, 2, 2) + "4,0,1,2,3,4,5,6,7\r\n"
        << int(ResultsImport::Refused) << "第3回がありません（第2回まで登録済みです）。"
        << join(Draws, 1, 1) << QByteArray();
    // Draws 1 and 2 are stored but no prize file exists. Prizes for draws 2 and 3 would not follow
    // on from draw 1 in a prize file, so none are written.
    QTest::newRow("prizes only where they continue the prize file")
        << join(Draws, 1, 2) << QByteArray() << publicFile({2, 3}) << int(ResultsImport::Changed)
        << "第3回（1回分）を追加しました。" << all << QByteArray();
    // Prizes are appended for stored draws that lack them, even when no draw is new.
    QTest::newRow("missing prizes filled in")
        << all << join(Prizes, 1, 1) << publicFile({2, 3}) << int(ResultsImport::Changed)
        << "当選金額：2回分を追加しました。" << all << allPrizes;
    // Own-layout rows carry no prizes, so only the draw file grows.
    QTest::newRow("own layout: numbers only")
        << join(Draws, 1, 1) << join(Prizes, 1, 1) << join(Draws, 1, 3)
        << int(ResultsImport::Changed) << "第2回～第3回（2回分）を追加しました。" << all
        << join(Prizes, 1, 1);
    // The stored draw 1 has 31 where the file has 30. It is kept as stored, draw 2 is still added
    // with its prizes, and the kind becomes Differs.
    QTest::newRow("differing draw kept, new ones added")
        << QByteArray("1,0,2,8,10,13,27,31,39\r\n") << join(Prizes, 1, 1) << publicFile({1, 2})
        << int(ResultsImport::Differs)
        << "第2回（1回分）を追加しました。当選金額：1回分 第1回は登録済みと違います（登録済みのまま"
           "です）。"
        << "1,0,2,8,10,13,27,31,39\r\n" + Draws[1] << join(Prizes, 1, 2);
    // One differing prize amount (999 against 1000) is kept and reported. Nothing else changes.
    QTest::newRow("differing prize kept")
        << all << QByteArray("1,0,2,45513600,2,40961900,262,375200,12413,6900,174452,999,0,0\r\n")
        << publicFile({1}) << int(ResultsImport::Differs)
        << "第1回の当選金額は登録済みと違います（登録済みのままです）。" << all
        << QByteArray("1,0,2,45513600,2,40961900,262,375200,12413,6900,174452,999,0,0\r\n");
    // A count is read as an amount (up to 15 digits): written back, it keeps every digit.
    QTest::newRow("winner count past 32 bits kept whole")
        << join(Draws, 1, 1) << join(Prizes, 1, 1)
        << Header + "\r\n" + QByteArray(Public[1]).replace(",8426,", ",21111344860,") + "\r\n"
        << int(ResultsImport::Changed) << "第2回（1回分）を追加しました。当選金額：1回分"
        << join(Draws, 1, 2)
        << Prizes[0] +
               "2,0,0,0,7,13188800,195,568100,21111344860,11500,144860,1000,102580607,0\r\n";
    // The published results are the facts: a date the calendar disagrees with is taken and named.
    QByteArray offDate = Header + "\r\n" + Public[1] + "\r\n";
    // The date is moved one day, to 2000/10/13, while the numbers stay those of draw 2.
    offDate.replace("2000/10/12", "2000/10/13");
    QTest::newRow("date off the calendar merged and reported")
        << join(Draws, 1, 1) << join(Prizes, 1, 1) << offDate << int(ResultsImport::Changed)
        << "第2回（1回分）を追加しました。当選金額：1回分 "
           "第2回の日付 2000/10/13 は抽選日の予定（2000/10/12）と違います。"
        << join(Draws, 1, 2) << join(Prizes, 1, 2);
    // A stored draw with an off date is not reported again.
    QTest::newRow("date off the calendar on a stored draw is not news")
        << all << allPrizes << offDate << int(ResultsImport::UpToDate)
        << "新しい当選番号はありません（第3回まで登録済みです）。" << all << allPrizes;
    // All four dates are a day late. Three are named one by one, and the fourth is only counted.
    QTest::newRow("many dates off: the first named, the rest counted")
        << QByteArray() << QByteArray()
        << NumbersHeader + "\n1,2000/10/06,2,8,10,13,27,30,39\n2,2000/10/13,1,9,16,20,21,43,5\n"
                           "3,2000/10/20,1,5,15,31,36,38,13\n4,2000/10/27,1,2,3,4,5,6,7\n"
        << int(ResultsImport::Changed)
        << "第1回～第4回（4回分）を追加しました。"
           " 第1回の日付 2000/10/06 は抽選日の予定（2000/10/05）と違います。"
           " 第2回の日付 2000/10/13 は抽選日の予定（2000/10/12）と違います。"
           " 第3回の日付 2000/10/20 は抽選日の予定（2000/10/19）と違います。"
           " ほか1回の日付も抽選日の予定と違います。"
        << join(Draws, 1, 3) + "4,0,1,2,3,4,5,6,7\r\n"
        << QByteArray();
    // The stored prize line for draw 2 holds only zeros. It is filled in where it stands, between
    // draws 1 and 3, not appended.
    QTest::newRow("prize line waiting for its amounts filled in")
        << all << Prizes[0] + "2,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n" + Prizes[2] << publicFile({2})
        << int(ResultsImport::Changed) << "当選金額：1回分を追加しました。" << all << allPrizes;
    // The stored numbers are out of order, yet they compare equal to the file's, so the draw
    // counts as up to date.
    QTest::newRow("stored order of numbers does not matter")
        << QByteArray("1,0,30,8,10,13,27,2,39\r\n") << QByteArray() << join(Draws, 1, 1)
        << int(ResultsImport::UpToDate) << "新しい当選番号はありません（第1回まで登録済みです）。"
        << QByteArray("1,0,30,8,10,13,27,2,39\r\n") << QByteArray();
}

void TstResults::mergesIntoFolder() {
    QFETCH(QByteArray, draws);
    QFETCH(QByteArray, prizes);
    QFETCH(QByteArray, incoming);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QByteArray, drawsAfter);
    QFETCH(QByteArray, prizesAfter);
    QTemporaryDir dir;
    const QString drawPath = dir.filePath(QStringLiteral("OldData.dat"));
    const QString prizePath = dir.filePath(QStringLiteral("HitData2.dat"));
    // An empty fixture means the file is absent, not empty. The later checks then expect readAll's
    // "<missing>" text, that is, no file created.
    if (!draws.isEmpty())
        writeAll(drawPath, draws);
    if (!prizes.isEmpty())
        writeAll(prizePath, prizes);
    const ResultsImport result = importInto(dir.path(), incoming);
    QCOMPARE(result.message, message);
    QCOMPARE(int(result.kind), kind);
    QCOMPARE(readAll(drawPath), drawsAfter.isEmpty() ? QByteArray("<missing>") : drawsAfter);
    QCOMPARE(readAll(prizePath), prizesAfter.isEmpty() ? QByteArray("<missing>") : prizesAfter);
    // The files as they were before a change are kept.
    QStringList backups;
    // Every file under backup is collected, however deep it lies.
    for (QDirIterator it(dir.filePath(QStringLiteral("backup")), QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        backups << it.next();
    // When a draw file that existed was changed, exactly one OldData.dat backup must exist,
    // holding the old bytes.
    if (drawsAfter != draws && !draws.isEmpty()) {
        QCOMPARE(backups.filter(QStringLiteral("/OldData.dat")).size(), 1);
        QCOMPARE(readAll(backups.filter(QStringLiteral("/OldData.dat")).first()), draws);
    }
    // When neither file changed, no backup may be made.
    if (drawsAfter == draws && prizesAfter == prizes)
        QVERIFY(backups.isEmpty());
}

void TstResults::differingDrawReplacedOnlyWhenAsked() {
    QTemporaryDir dir;
    const QString drawPath = dir.filePath(QStringLiteral("OldData.dat"));
    writeAll(drawPath, "1,0,2,8,10,13,27,31,39\r\n");
    const ResultsFile file = parseResults(publicFile({1}));
    DrawHistory history(dir.path());
    history.reload();
    // Planning with replace off only lists the difference. The draw file stays as it was, as
    // checked below.
    const ResultsMerge plan = history.planMerge(file.draws, false);
    QCOMPARE(plan.differences.size(), 1);
    QCOMPARE(plan.differences.first().text(),
             QStringLiteral("第1回：登録済み 2,8,10,13,27,31 + 39／ファイル 2,8,10,13,27,30 + 39"));
    QCOMPARE(readAll(drawPath), QByteArray("1,0,2,8,10,13,27,31,39\r\n"));
    // With replace on, the same file replaces draw 1 and also fills its missing prizes.
    const ResultsImport result = importResults(history, file, true);
    QCOMPARE(int(result.kind), int(ResultsImport::Changed));
    QCOMPARE(result.message, QStringLiteral("当選金額：1回分を追加しました。 "
                                            "第1回をファイルの内容に差し替えました。"));
    QCOMPARE(result.merge.replacedDraws, QList<int>{1});
    QCOMPARE(result.merge.prizesFilled, QList<int>{1});
    QCOMPARE(readAll(drawPath), Draws[0]);
    QCOMPARE(history.drawCount(), 1);
    // Field 8 holds the one value that changed, 31 → 30, so the stored line is now the file's.
    QCOMPARE(history.draw(1).field(8), QStringLiteral("30"));
}

// Odd but readable lines ("1.0", blanks, quotes, "922700.0", a missing last line end) are the
// player's: a merge appends after them and rewrites only the line it replaces.
void TstResults::mergeKeepsEveryOtherLine() {
    QTemporaryDir dir;
    const QString drawPath = dir.filePath(QStringLiteral("OldData.dat"));
    const QString prizePath = dir.filePath(QStringLiteral("HitData2.dat"));
    // Each odd stored line is meant to read: a byte order mark, "1.0", a blank before a number, a
    // quoted field, a line ending in LF only, a second field of 7, and no line end at the close.
    // Draw 2 has 42 where the file has 43.
    const QByteArray draws = "\xEF\xBB\xBF"
                             "1.0,0, 2,8,\"10\",13,27,30,39\r\n"
                             "2,0,1,9,16,20,21,42,5\n"
                             "3,7,1,5,15,31,36,38,13";
    // Prize amounts written as "568100.0" and "922700.0" must compare equal to the file's whole
    // amounts.
    const QByteArray prizes = Prizes[0] + QByteArray(Prizes[1]).replace("568100", "568100.0") +
                              QByteArray(Prizes[2]).replace("922700", "922700.0");
    writeAll(drawPath, draws);
    writeAll(prizePath, prizes);

    DrawHistory history(dir.path());
    history.reload();
    QSignalSpy changed(&history, &DrawHistory::changed);
    // The file holds draws 1 to 4. Draw 4 is a full public row whose prize fields are all zero.
    const ResultsImport added =
        importResults(history,
                      parseResults(publicFile({1, 2, 3}) + "4,2000/10/26,1,2,3,4,5,"
                                                           "6,7,0,0,0,0,0,0,0,0,0,0,0\r\n"),
                      false);
    QCOMPARE(added.message, QStringLiteral("第4回（1回分）を追加しました。当選金額：1回分 "
                                           "第2回は登録済みと違います（登録済みのままです）。"));
    QCOMPARE(added.merge.firstAdded, 4);
    QCOMPARE(added.merge.addedCount, 1);
    QCOMPARE(added.merge.prizesFilled, QList<int>{4});
    // One import sends one changed signal, though both files were written.
    QCOMPARE(changed.size(), 1);
    // The missing line end after draw 3 is supplied as CR LF, then draw 4 is appended. The earlier
    // lines are left byte for byte.
    QCOMPARE(readAll(drawPath), draws + "\r\n4,0,1,2,3,4,5,6,7\r\n");
    QCOMPARE(readAll(prizePath), prizes + "4,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");

    // Replacing draw 2 when asked changes line 2 alone.
    const ResultsImport replaced = importResults(history, parseResults(publicFile({2})), true);
    QCOMPARE(int(replaced.kind), int(ResultsImport::Changed));
    QCOMPARE(readAll(drawPath), QByteArray("\xEF\xBB\xBF"
                                           "1.0,0, 2,8,\"10\",13,27,30,39\r\n"
                                           "2,0,1,9,16,20,21,43,5\r\n"
                                           "3,7,1,5,15,31,36,38,13\r\n4,0,1,2,3,4,5,6,7\r\n"));
    // Draw 2's stored prize already equals the file's, so the prize file stays as the first import
    // left it.
    QCOMPARE(readAll(prizePath), prizes + "4,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
}

void TstResults::refusesDamagedHistory() {
    QTemporaryDir dir;
    const QString drawPath = dir.filePath(QStringLiteral("OldData.dat"));
    const QString prizePath = dir.filePath(QStringLiteral("HitData2.dat"));
    // A line the windows refuse (a letter in a number) between lines they read.
    const QByteArray draws = "1.0,0,2,8,10,13,27,30,39\r\n2,0,1,9,16,2O,21,43,5\r\n" + Draws[2];
    writeAll(drawPath, draws);
    writeAll(prizePath, Prizes[0]);
    const ResultsImport result =
        importInto(dir.path(), publicFile({1, 2, 3}) + "4,2000/10/26,1,2,3,4,5,6,7,0,0,0,0,"
                                                       "0,0,0,0,0,0,0\r\n");
    QCOMPARE(int(result.kind), int(ResultsImport::Refused));
    QCOMPARE(result.message,
             QStringLiteral("「OldData.dat」を正しく読み込めませんでした。\n"
                            "2行目が壊れています。\n直してから取り込んでください。"));
    // A refused merge writes neither file and does not create the backup folder.
    QCOMPARE(readAll(drawPath), draws);
    QCOMPARE(readAll(prizePath), Prizes[0]);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("backup"))));
}

void TstResults::killBetweenTheTwoFilesLeavesOldOrNewPair_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("file");
    QTest::addColumn<bool>("newPair");
    // Killed after the new contents are written but before any file is replaced, recovery must
    // bring back the old pair.
    QTest::newRow("both new contents written") << int(SaveStep::NewContentWritten) << 1 << false;
    // Killed after one file has been replaced, recovery must finish the new pair.
    QTest::newRow("between the two files") << int(SaveStep::FileReplaced) << 0 << true;
}

// A merge killed between writing the draw file and the prize file: the next start finds the old
// pair or the new one, never the new draws beside the old prizes.
void TstResults::killBetweenTheTwoFilesLeavesOldOrNewPair() {
    QFETCH(int, step);
    QFETCH(int, file);
    QFETCH(bool, newPair);
    QTemporaryDir dir;
    const QString drawPath = dir.filePath(QStringLiteral("OldData.dat"));
    const QString prizePath = dir.filePath(QStringLiteral("HitData2.dat"));
    writeAll(drawPath, join(Draws, 1, 1));
    writeAll(prizePath, join(Prizes, 1, 1));
    // The kill happens in a forked child, so SIGKILL ends the merge without running any cleanup
    // and without ending the test process.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The hook is set only in the child. It kills the process at the chosen step for the
        // chosen file index.
        setSaveStepHook([&](SaveStep s, int f) {
            if (int(s) == step && f == file)
                ::raise(SIGKILL);
        });
        importInto(dir.path(), publicFile({1, 2, 3}));
        ::_exit(3); // the step was never reached
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The child must have died from SIGKILL. An exit with code 3 would mean the step was never
    // reached.
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // This stands for the next start: recovery runs on the folder before the files are compared.
    recoverInterruptedSave(dir.path());
    QCOMPARE(readAll(drawPath), newPair ? join(Draws, 1, 3) : join(Draws, 1, 1));
    QCOMPARE(readAll(prizePath), newPair ? join(Prizes, 1, 3) : join(Prizes, 1, 1));
}

void TstResults::realHistoryRoundTrip() {
    const QString shared = kazuna::test::sharedDataDir();
    // The rest needs the real history files. Without them the test is skipped, not failed.
    if (shared.isEmpty())
        QSKIP("The real history (../shared/data) is not beside the project.");
    DrawHistory real(shared);
    real.reload();
    QVERIFY2(!real.drawFileDamaged() && !real.prizeFileDamaged(), qPrintable(real.drawProblem()));
    const QByteArray exported = exportHistory(real);
    // The export is in the public layout: a byte order mark, the header, then draw 1's row with
    // its prizes.
    const QByteArray start = "\xEF\xBB\xBF" + Header + "\r\n" + Public[0] + "\r\n";
    QVERIFY(exported.startsWith(start));
    QVERIFY(exported.contains("\r\n2130,2026/08/20,"));

    QTemporaryDir dir;
    // Importing the export into an empty folder must rebuild both real files byte for byte.
    const ResultsImport first = importInto(dir.path(), exported);
    QCOMPARE(first.message,
             QStringLiteral("第1回～第2130回（2130回分）を追加しました。当選金額：2130回分"));
    const QByteArray draws = readAll(QDir(shared).filePath(QStringLiteral("OldData.dat")));
    const QByteArray prizes = readAll(QDir(shared).filePath(QStringLiteral("HitData2.dat")));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("OldData.dat"))), draws);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("HitData2.dat"))), prizes);

    // A second import finds nothing new, and exporting the rebuilt copy gives the same bytes
    // again.
    const ResultsImport again = importInto(dir.path(), exported);
    QCOMPARE(int(again.kind), int(ResultsImport::UpToDate));
    DrawHistory copy(dir.path());
    copy.reload();
    QCOMPARE(exportHistory(copy), exported);
}

void TstResults::statistics() {
    QTemporaryDir dir;
    // Three draws: 1 to 6 with bonus 7, then 1 and 8 to 12 with bonus 2, then 7, 2 and 13 to 16
    // with bonus 1.
    writeAll(dir.filePath(QStringLiteral("OldData.dat")),
             "1,0,1,2,3,4,5,6,7\r\n2,0,1,8,9,10,11,12,2\r\n3,0,7,2,13,14,15,16,1\r\n");
    DrawHistory h(dir.path());
    h.reload();
    // Splitting on LF leaves each row ending in CR, since rows end in CR LF.
    const QList<QByteArray> all = exportStatistics(h, 0).split('\n');
    QCOMPARE(all[0], QByteArray("number,main_count,with_bonus_count,last_main,second_last_main,"
                                "last_with_bonus,second_last_with_bonus\r"));
    // Every number from 1 to 43 has a row, even with count 0 (see row 43). The empty piece after
    // the last LF makes 45 in all.
    QCOMPARE(all.size(), 45); // header, 43 rows, nothing after the last CR LF
    // Number 1 is a main number in draws 1 and 2 and the bonus in draw 3. Main count 2, with bonus
    // 3, last main draws 2 and 1, last with bonus draws 3 and 2.
    QCOMPARE(all[1], QByteArray("1,2,3,2,1,3,2\r")); // main twice, bonus once
    QCOMPARE(all[2], QByteArray("2,2,3,3,1,3,2\r")); // main in 1 and 3, bonus in 2
    QCOMPARE(all[7], QByteArray("7,1,2,3,0,3,1\r")); // bonus in 1, main in 3
    QCOMPARE(all[43], QByteArray("43,0,0,0,0,0,0\r"));
    // With 1, the counts here match draw 3 alone. Number 1 has no main hit and one bonus, and
    // number 7 has one main hit in draw 3.
    const QList<QByteArray> recent = exportStatistics(h, 1).split('\n');
    QCOMPARE(recent[1], QByteArray("1,0,1,0,0,3,0\r"));
    QCOMPARE(recent[7], QByteArray("7,1,1,3,0,3,0\r"));
}

void TstResults::cardsWithEveryLinesRank() {
    using kazuna::test::cardLine;
    using kazuna::test::resultLine;
    QTemporaryDir dir;
    // Draw 1: 2 8 10 13 27 30 + 39; draw 2: 1 9 16 20 21 43 + 5.
    writeAll(dir.filePath(QStringLiteral("OldData.dat")), join(Draws, 1, 2));
    writeAll(dir.filePath(QStringLiteral("HitData2.dat")), join(Prizes, 1, 2));
    // Card 1, draw 1: line A no prize, B a 4th prize (4 numbers), C a 5th prize (3 numbers).
    // Card 2, continuous over draws 1..3 with two units: A wins a 5th prize in draw 1, B a 4th in
    // draw 2; draw 3 is not held yet. Card 3 was never checked.
    writeAll(dir.filePath(QStringLiteral("MyData.txt")),
             cardLine(1, 1, {{1, 3, 4, 5, 6, 7}, {2, 8, 10, 13, 40, 41}, {2, 8, 10, 40, 41, 42}}) +
                 cardLine(2, 1, {{2, 8, 10, 40, 41, 42}, {1, 9, 16, 20, 40, 41}}, 1, 1, 2) +
                 cardLine(3, 2, {{3, 4, 5, 6, 7, 8}}));
    writeAll(dir.filePath(QStringLiteral("MyData2.txt")),
             resultLine(1, 1, {6, 4, 5}) + resultLine(2, 1, {5, 4, 0}) + resultLine(3, 0, {}));
    DrawHistory history(dir.path());
    history.reload();
    PurchaseBook book;
    book.setFolder(dir.path());
    book.load();
    // Card 2's win in draw 1 was collected.
    QVERIFY(book.setClaimed(1, kazuna::cardKeys(book.store())[2], QDate(2000, 10, 20)));
    const CardExport out = exportCards(book, history);
    QCOMPARE(out.error, QString());
    // Three cards give five rows, because card 2 has a row for each of its three draws.
    QCOMPARE(out.cards, 3);
    // Card 1 won 6,900 + 1,000 yen; card 2 two units of 1,000 (draw 1) and of 11,500 (draw 2).
    // Each winning draw of a card has its claim deadline, a year from the day after the draw.
    QCOMPARE(out.bytes,
             QByteArray("\xEF\xBB\xBFカード番号,購入日,抽選回,継続回数,口数,A,B,C,D,E,"
                        "A等級,B等級,C等級,D等級,E等級,金額,当選金額,金額未発表,"
                        "A当選金額,B当選金額,C当選金額,D当選金額,E当選金額,"
                        "支払期限,換金済み,換金日\r\n"
                        "1,2002/08/22,1,1,1,01 03 04 05 06 07,02 08 10 13 40 41,"
                        "02 08 10 40 41 42,,,ハズレ,4等,5等,,,600,7900,0,"
                        ",6900,1000,,,2001/10/05,いいえ,\r\n"
                        "2,2002/08/22,1,3,2,02 08 10 40 41 42,01 09 16 20 40 41,,,,"
                        "5等,ハズレ,,,,2400,25000,0,2000,,,,,2001/10/05,はい,2000/10/20\r\n"
                        "2,2002/08/22,2,3,2,02 08 10 40 41 42,01 09 16 20 40 41,,,,"
                        "ハズレ,4等,,,,,,,,23000,,,,2001/10/12,いいえ,\r\n"
                        "2,2002/08/22,3,3,2,02 08 10 40 41 42,01 09 16 20 40 41,,,,"
                        "未照会,未照会,,,,,,,,,,,,,,\r\n"
                        "3,2002/08/22,2,1,1,03 04 05 06 07 08,,,,,未照会,,,,,200,0,0,"
                        ",,,,,,,\r\n"));

    // A results file that cannot be read is reported, not exported as if unchecked.
    writeAll(dir.filePath(QStringLiteral("MyData2.txt")), "1,1,1,5");
    // A new book is given a folder whose MyData2.txt cannot be read. The export must report it by
    // its name and write no bytes.
    PurchaseBook damaged;
    damaged.setFolder(dir.path());
    const CardExport refused = exportCards(damaged, history);
    QVERIFY2(refused.error.startsWith(QStringLiteral("「MyData2.txt」")),
             qPrintable(refused.error));
    QVERIFY(refused.bytes.isEmpty());
}

// The exports refuse the data files however they are named, refuse folders, write pipes and
// devices as streams and leave them what they are.
void TstResults::exportsNeverHurtTheData() {
    QTemporaryDir dir;
    const QDir data(dir.filePath(QStringLiteral("data")));
    QVERIFY(QDir().mkpath(data.path()));
    const QString draws = data.filePath(QStringLiteral("OldData.dat"));
    writeAll(draws, join(Draws, 1, 3));
    writeAll(data.filePath(QStringLiteral("MyData.txt")), "cards\r\n");
    // A symbolic link and a hard link to OldData.dat, placed outside the data folder under .csv
    // names.
    QVERIFY(QFile::link(draws, dir.filePath(QStringLiteral("link.csv"))));
    QVERIFY(::link(QFile::encodeName(draws).constData(),
                   QFile::encodeName(dir.filePath(QStringLiteral("hard.csv"))).constData()) == 0);
    const QString previous = QDir::currentPath();
    // The data folder is the current directory, so the relative targets below resolve inside it.
    QVERIFY(QDir::setCurrent(data.path()));
    // The targets name data files by full path, by bare name, through "./" and "../data", through
    // both links and inside backup. Some of them do not exist yet.
    const QStringList dataTargets = {draws,
                                     QStringLiteral("MyData.txt"),
                                     QStringLiteral("./MyData2.txt"),
                                     QStringLiteral("../data/HitData2.dat"),
                                     dir.filePath(QStringLiteral("link.csv")),
                                     dir.filePath(QStringLiteral("hard.csv")),
                                     data.filePath(QStringLiteral("backup/x/OldData.dat"))};
    for (const QString& target : dataTargets) {
        const ExportWrite w = writeExport(target, "export\r\n", data.path());
        QCOMPARE(int(w.status), int(ExportWrite::Refused));
        QVERIFY2(w.error.endsWith(QStringLiteral("はデータフォルダのファイルです。"
                                                 "書き出し先にはできません。")),
                 qPrintable(target + w.error));
    }
    QDir::setCurrent(previous);
    QCOMPARE(readAll(draws), join(Draws, 1, 3));
    QCOMPARE(readAll(data.filePath(QStringLiteral("MyData.txt"))), QByteArray("cards\r\n"));
    // Refused targets that did not exist are not created.
    QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("MyData2.txt"))));
    QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("HitData2.dat"))));

    // A folder as target is refused, and the message names it.
    const ExportWrite folder = writeExport(dir.path(), "export\r\n", data.path());
    QCOMPARE(int(folder.status), int(ExportWrite::Refused));
    QCOMPARE(folder.error, QStringLiteral("「%1」はフォルダです。書き出すファイルの名前を指定"
                                          "してください。")
                               .arg(dir.path()));

    // A FIFO is written into and stays a FIFO; so does a device.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QByteArray received;
    // Opening a FIFO for writing blocks until a reader opens it, so a reader thread must be
    // started before the export.
    QThread* reader = QThread::create([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly))
            received = f.readAll();
    });
    reader->start();
    QVERIFY(writeExport(fifo, "through the pipe\r\n", data.path()).ok());
    // The wait is bounded, so a write that never arrives fails the test instead of hanging it.
    QVERIFY(reader->wait(10000));
    delete reader;
    QCOMPARE(received, QByteArray("through the pipe\r\n"));
    struct stat st {};
    // The FIFO must still be a FIFO, not replaced by a regular file.
    QVERIFY(::stat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    QVERIFY(writeExport(QStringLiteral("/dev/null"), "nothing\r\n", data.path()).ok());
    QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists() &&
            !QFileInfo(QStringLiteral("/dev/null")).isFile());
    // A device that fails every write is a failure, not a success.
    const ExportWrite full = writeExport(QStringLiteral("/dev/full"), "x\r\n", data.path());
    QCOMPARE(int(full.status), int(ExportWrite::Failed));

    // A plain file is replaced whole, keeping its permissions.
    const QString csv = dir.filePath(QStringLiteral("loto6.csv"));
    writeAll(csv, "old\r\n");
    // When the current user owns the file, Qt reports the user bits alongside the owner bits, so
    // the expected set includes ReadUser and WriteUser.
    QFile::setPermissions(csv, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QVERIFY(writeExport(csv, "new\r\n", data.path()).ok());
    QCOMPARE(readAll(csv), QByteArray("new\r\n"));
    QCOMPARE(QFile::permissions(csv), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                          QFile::WriteUser | QFile::ReadGroup);
    // No file is left behind by the writes, and nothing else is created beside the four entries.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"hard.csv", "link.csv", "loto6.csv", "pipe"}));
}

// A write that runs out of room (a file size limit stands in for a full disk) fails, and leaves
// the old export as it was and no part of the new one.
void TstResults::exportOntoFullDiskFails() {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("loto6.csv"));
    writeAll(csv, "old\r\n");
    ExportWrite w;
    {
        // The limit object is scoped by the braces to the single write of 4096 bytes, which cannot
        // fit under 64.
        FileSizeLimit limit(64);
        w = writeExport(csv, QByteArray(4096, 'x'), dir.filePath(QStringLiteral("data")));
    }
    QCOMPARE(int(w.status), int(ExportWrite::Failed));
    QVERIFY2(w.error.startsWith(QStringLiteral("「%1」に書き込めませんでした：").arg(csv)),
             qPrintable(w.error));
    // The old export keeps its bytes, and no new file remains in the folder.
    QCOMPARE(readAll(csv), QByteArray("old\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"loto6.csv"});
}

QTEST_GUILESS_MAIN(TstResults)
#include "tst_results.moc"
