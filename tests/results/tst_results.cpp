#include "core/results/cardexport.h"
#include "core/results/historyfiles.h"
#include "core/results/resultsfile.h"
#include "core/results/resultsmerge.h"
#include "filelines.h"
#include "testenv.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;
using namespace kazuna::test;

namespace {

const QByteArray Header = ResultsHeader;
// The first three real draws, in the public layout and in our own files.
const QByteArray Public[] = {
    "1,2000/10/05,2,8,10,13,27,30,39,2,2,262,12413,174452,45513600,40961900,375200,6900,1000,0",
    "2,2000/10/12,1,9,16,20,21,43,5,0,7,195,8426,144860,0,13188800,568100,11500,1000,102580607",
    "3,2000/10/19,1,5,15,31,36,38,13,2,8,164,9450,181437,121348100,15762800,922700,14100,1000,0"};
const QByteArray Draws[] = {"1,0,2,8,10,13,27,30,39\r\n", "2,0,1,9,16,20,21,43,5\r\n",
                            "3,0,1,5,15,31,36,38,13\r\n"};
const QByteArray Prizes[] = {
    "1,0,2,45513600,2,40961900,262,375200,12413,6900,174452,1000,0,0\r\n",
    "2,0,0,0,7,13188800,195,568100,8426,11500,144860,1000,102580607,0\r\n",
    "3,0,2,121348100,8,15762800,164,922700,9450,14100,181437,1000,0,0\r\n"};

QByteArray publicFile(std::initializer_list<int> draws, const QByteArray& eol = "\r\n") {
    QByteArray out = Header + eol;
    for (int d : draws)
        out += Public[d - 1] + eol;
    return out;
}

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

} // namespace

class TstResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsLayouts_data();
    void readsLayouts();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void mergesIntoFolder_data();
    void mergesIntoFolder();
    void differingDrawReplacedOnlyWhenAsked();
    void refusesDamagedHistory();
    void realHistoryRoundTrip();
    void statistics();
    void cardsWithResults();
};

void TstResults::readsLayouts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("prizes");
    QTest::newRow("public, UTF-8, CR LF") << publicFile({1, 2, 3}) << 3 << true;
    QTest::newRow("public, UTF-8 with BOM, LF")
        << "\xEF\xBB\xBF" + publicFile({1, 2}, "\n") << 2 << true;
    QTest::newRow("public, Shift_JIS") << sjis(publicFile({1, 2, 3})) << 3 << true;
    QTest::newRow("public, newest first") << publicFile({3, 2, 1}) << 3 << true;
    QTest::newRow("public, nine columns")
        << Header.left(Header.indexOf(",1等")) + "\n2,2000/10/12,1,9,16,20,21,43,5\n"
        << 1 << false;
    QTest::newRow("public, quoted amounts, unpadded date")
        << Header + "\n1,2000/10/5,2,8,10,13,27,30,39,2,2,262,\"12,413\",174452,45513600,"
                    "40961900,375200,6900,\"1,000円\",該当なし\n"
        << 1 << true;
    QTest::newRow("own layout") << join(Draws, 1, 3) << 3 << false;
    QTest::newRow("own layout, LF, no last EOL")
        << QByteArray("1,0,2,8,10,13,27,30,39\n2,0,1,9,16,20,21,43,5") << 2 << false;
}

void TstResults::readsLayouts() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(bool, prizes);
    const ResultsFile file = parseResults(bytes);
    QVERIFY2(file.ok(), qPrintable(file.error));
    QCOMPARE(file.draws.size(), count);
    const ResultDraw& first = file.draws.first();
    QCOMPARE(first.hasPrizes, prizes);
    for (int i = 0; i < count; ++i)
        QCOMPARE(file.draws[i].draw, first.draw + i);
    if (first.draw == 1) {
        QCOMPARE(first.numbersText(), QStringLiteral("2,8,10,13,27,30 + 39"));
        if (prizes) {
            QCOMPARE(first.winners(4), 12413);
            QCOMPARE(first.prizePerWinner(1), 45513600);
            QCOMPARE(first.prizePerWinner(5), 1000);
        }
    }
}

void TstResults::refusesBadFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    auto row = [](const char* line) -> QByteArray {
        return Header + "\r\n" + Public[0] + "\r\n" + line + "\r\n";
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
                                     << "3行目：項目が8個しかありません（9個以上必要です）。";
    QTest::newRow("bad prize") << row("2,2000/10/12,1,9,16,20,21,43,5,0,7,195,8426,144860,0,"
                                      "13188800,568100,?,1000,102580607")
                               << "3行目：第2回の4等賞金「?」が金額ではありません。";
    QTest::newRow("draw twice") << row("1,2000/10/05,2,8,10,13,27,30,39")
                                << "3行目：第1回が2行目にもあります。";
    QTest::newRow("own layout, wrong aux field")
        << QByteArray("1,5,2,8,10,13,27,30,39\r\n") << "1行目：2番目の項目「5」は 0 のはずです。";
    QTest::newRow("own layout, ten fields") << QByteArray("1,0,2,8,10,13,27,30,39,1\r\n")
                                            << "1行目：項目が10個あります（9個のはずです）。";
    QTest::newRow("html page")
        << QByteArray("<!DOCTYPE html>\n<html></html>\n")
        << "1行目：当選番号のファイルではありません（「開催回」の見出し行も、当選番号の行もありま"
           "せん）。";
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
    const ResultsFile file = parseResults(bytes);
    QCOMPARE(file.error, error);
    QVERIFY(file.draws.isEmpty());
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
    QTest::newRow("gap refused") << join(Draws, 1, 1) << join(Prizes, 1, 1) << publicFile({3})
                                 << int(ResultsImport::Refused)
                                 << "第2回がありません（第1回まで登録済みです）。"
                                 << join(Draws, 1, 1) << join(Prizes, 1, 1);
    QTest::newRow("gap inside the file refused")
        << join(Draws, 1, 1) << QByteArray() << join(Draws, 2, 2) + "4,0,1,2,3,4,5,6,7\r\n"
        << int(ResultsImport::Refused) << "第3回がありません（第2回まで登録済みです）。"
        << join(Draws, 1, 1) << QByteArray();
    QTest::newRow("prizes only where they continue the prize file")
        << join(Draws, 1, 2) << QByteArray() << publicFile({2, 3}) << int(ResultsImport::Changed)
        << "第3回（1回分）を追加しました。" << all << QByteArray();
    QTest::newRow("missing prizes filled in")
        << all << join(Prizes, 1, 1) << publicFile({2, 3}) << int(ResultsImport::Changed)
        << "当選金額：2回分を追加しました。" << all << allPrizes;
    QTest::newRow("own layout: numbers only")
        << join(Draws, 1, 1) << join(Prizes, 1, 1) << join(Draws, 1, 3)
        << int(ResultsImport::Changed) << "第2回～第3回（2回分）を追加しました。" << all
        << join(Prizes, 1, 1);
    QTest::newRow("differing draw kept, new ones added")
        << QByteArray("1,0,2,8,10,13,27,31,39\r\n") << join(Prizes, 1, 1) << publicFile({1, 2})
        << int(ResultsImport::Differs)
        << "第2回（1回分）を追加しました。当選金額：1回分 第1回は登録済みと違います（登録済みのまま"
           "です）。"
        << "1,0,2,8,10,13,27,31,39\r\n" + Draws[1] << join(Prizes, 1, 2);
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
    QByteArray offDate = Header + "\r\n" + Public[1];
    offDate.replace("2000/10/12", "2000/10/13");
    QTest::newRow("date off the calendar merged and reported")
        << join(Draws, 1, 1) << join(Prizes, 1, 1) << offDate << int(ResultsImport::Changed)
        << "第2回（1回分）を追加しました。当選金額：1回分 "
           "第2回の日付 2000/10/13 は抽選日の予定（2000/10/12）と違います。"
        << join(Draws, 1, 2) << join(Prizes, 1, 2);
    QTest::newRow("date off the calendar on a stored draw is not news")
        << all << allPrizes << offDate << int(ResultsImport::UpToDate)
        << "新しい当選番号はありません（第3回まで登録済みです）。" << all << allPrizes;
    QTest::newRow("many dates off: the first named, the rest counted")
        << QByteArray() << QByteArray()
        << Header + "\n1,2000/10/06,2,8,10,13,27,30,39\n2,2000/10/13,1,9,16,20,21,43,5\n"
                    "3,2000/10/20,1,5,15,31,36,38,13\n4,2000/10/27,1,2,3,4,5,6,7\n"
        << int(ResultsImport::Changed)
        << "第1回～第4回（4回分）を追加しました。"
           " 第1回の日付 2000/10/06 は抽選日の予定（2000/10/05）と違います。"
           " 第2回の日付 2000/10/13 は抽選日の予定（2000/10/12）と違います。"
           " 第3回の日付 2000/10/20 は抽選日の予定（2000/10/19）と違います。"
           " ほか1回の日付も抽選日の予定と違います。"
        << join(Draws, 1, 3) + "4,0,1,2,3,4,5,6,7\r\n"
        << QByteArray();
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
    if (!draws.isEmpty())
        writeAll(drawPath, draws);
    if (!prizes.isEmpty())
        writeAll(prizePath, prizes);
    const ResultsImport result = importResults(dir.path(), parseResults(incoming), false);
    QCOMPARE(result.message, message);
    QCOMPARE(int(result.kind), kind);
    QCOMPARE(readAll(drawPath), drawsAfter.isEmpty() ? QByteArray("<missing>") : drawsAfter);
    QCOMPARE(readAll(prizePath), prizesAfter.isEmpty() ? QByteArray("<missing>") : prizesAfter);
    // The files as they were before a change are kept.
    QStringList backups;
    for (QDirIterator it(dir.filePath(QStringLiteral("backup")), QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        backups << it.next();
    if (drawsAfter != draws && !draws.isEmpty()) {
        QCOMPARE(backups.filter(QStringLiteral("/OldData.dat")).size(), 1);
        QCOMPARE(readAll(backups.filter(QStringLiteral("/OldData.dat")).first()), draws);
    }
    if (drawsAfter == draws && prizesAfter == prizes)
        QVERIFY(backups.isEmpty());
}

void TstResults::differingDrawReplacedOnlyWhenAsked() {
    QTemporaryDir dir;
    const QString drawPath = dir.filePath(QStringLiteral("OldData.dat"));
    writeAll(drawPath, "1,0,2,8,10,13,27,31,39\r\n");
    const ResultsFile file = parseResults(publicFile({1}));
    const ResultsMerge plan =
        mergeResults(readStoredHistory(dir.path()).draws, {}, file.draws, false);
    QCOMPARE(plan.differences.size(), 1);
    QCOMPARE(plan.differences.first().text(),
             QStringLiteral("第1回：登録済み 2,8,10,13,27,31 + 39／ファイル 2,8,10,13,27,30 + 39"));
    const ResultsImport result = importResults(dir.path(), file, true);
    QCOMPARE(int(result.kind), int(ResultsImport::Changed));
    QCOMPARE(result.message, QStringLiteral("当選金額：1回分を追加しました。 "
                                            "第1回をファイルの内容に差し替えました。"));
    QCOMPARE(readAll(drawPath), Draws[0]);
}

void TstResults::refusesDamagedHistory() {
    QTemporaryDir dir;
    const QString drawPath = dir.filePath(QStringLiteral("OldData.dat"));
    const QByteArray damaged = Draws[0] + "2,0,1,9";
    writeAll(drawPath, damaged);
    const ResultsImport result = importResults(dir.path(), parseResults(publicFile({1, 2})), false);
    QCOMPARE(int(result.kind), int(ResultsImport::Failed));
    QVERIFY2(result.message.startsWith(QStringLiteral("「OldData.dat」")),
             qPrintable(result.message));
    QCOMPARE(readAll(drawPath), damaged);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("HitData2.dat"))));
}

void TstResults::realHistoryRoundTrip() {
    const QString shared = kazuna::test::sharedDataDir();
    if (shared.isEmpty())
        QSKIP("The real history (../shared/data) is not beside the project.");
    const StoredHistory real = readStoredHistory(shared);
    QVERIFY2(real.ok(), qPrintable(real.error));
    const QByteArray exported = exportHistory(real);
    const QByteArray start = "\xEF\xBB\xBF" + Header + "\r\n" + Public[0] + "\r\n";
    QVERIFY(exported.startsWith(start));
    QVERIFY(exported.contains("\r\n2130,2026/08/20,"));

    QTemporaryDir dir;
    const ResultsImport first = importResults(dir.path(), parseResults(exported), false);
    QCOMPARE(first.message,
             QStringLiteral("第1回～第2130回（2130回分）を追加しました。当選金額：2130回分"));
    const QByteArray draws = readAll(QDir(shared).filePath(QStringLiteral("OldData.dat")));
    const QByteArray prizes = readAll(QDir(shared).filePath(QStringLiteral("HitData2.dat")));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("OldData.dat"))), draws);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("HitData2.dat"))), prizes);

    const ResultsImport again = importResults(dir.path(), parseResults(exported), false);
    QCOMPARE(int(again.kind), int(ResultsImport::UpToDate));
    QCOMPARE(exportHistory(readStoredHistory(dir.path())), exported);
}

void TstResults::statistics() {
    StoredHistory h;
    for (const QByteArray& line :
         {QByteArray("1,0,1,2,3,4,5,6,7"), QByteArray("2,0,1,8,9,10,11,12,2"),
          QByteArray("3,0,7,2,13,14,15,16,1")})
        h.draws.append(QString::fromLatin1(line).split(u','));
    const QList<QByteArray> all = exportStatistics(h, 0).split('\n');
    QCOMPARE(all[0], QByteArray("number,main_count,with_bonus_count,last_main,second_last_main,"
                                "last_with_bonus,second_last_with_bonus\r"));
    QCOMPARE(all.size(), 45); // header, 43 rows, nothing after the last CR LF
    QCOMPARE(all[1], QByteArray("1,2,3,2,1,3,2\r")); // main twice, bonus once
    QCOMPARE(all[2], QByteArray("2,2,3,3,1,3,2\r")); // main in 1 and 3, bonus in 2
    QCOMPARE(all[7], QByteArray("7,1,2,3,0,3,1\r")); // bonus in 1, main in 3
    QCOMPARE(all[43], QByteArray("43,0,0,0,0,0,0\r"));
    const QList<QByteArray> recent = exportStatistics(h, 1).split('\n');
    QCOMPARE(recent[1], QByteArray("1,0,1,0,0,3,0\r"));
    QCOMPARE(recent[7], QByteArray("7,1,1,3,0,3,0\r"));
}

void TstResults::cardsWithResults() {
    using kazuna::test::cardLine;
    using kazuna::test::resultLine;
    QTemporaryDir dir;
    // A continuous card over three draws (checked: 5th prize, no prize, not yet), and a card with
    // no result line at all.
    writeAll(dir.filePath(QStringLiteral("MyData.txt")),
             cardLine(1, 98, {{2, 8, 10, 13, 27, 30}, {1, 9, 16, 20, 21, 43}}, 1, 1, 2) +
                 cardLine(2, 0, {{3, 4, 5, 6, 7, 8}}));
    writeAll(dir.filePath(QStringLiteral("MyData2.txt")), resultLine(1, 1, {5, 6, 0}));
    const CardExport out = exportCards(dir.path());
    QCOMPARE(out.error, QString());
    QCOMPARE(out.cards, 2);
    QCOMPARE(out.bytes, QByteArray("\xEF\xBB\xBFカード番号,購入日,開始回,継続回数,口数,A,B,C,D,E,"
                                   "金額,結果1,結果2,結果3,結果4,結果5\r\n"
                                   "1,2002/08/22,98,3,2,02 08 10 13 27 30,01 09 16 20 21 43,,,,"
                                   "2400,5等,ハズレ,未照会,,\r\n"
                                   "2,2002/08/22,,1,1,03 04 05 06 07 08,,,,,200,未照会,,,,\r\n"));

    // An unreadable results file is reported, not exported as if unchecked.
    writeAll(dir.filePath(QStringLiteral("MyData2.txt")), "1,1,1,5");
    const CardExport damaged = exportCards(dir.path());
    QVERIFY2(damaged.error.startsWith(QStringLiteral("「MyData2.txt」")),
             qPrintable(damaged.error));
    QVERIFY(damaged.bytes.isEmpty());
}

QTEST_GUILESS_MAIN(TstResults)
#include "tst_results.moc"
