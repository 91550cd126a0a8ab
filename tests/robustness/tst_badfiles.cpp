// Every file the program reads or writes, met in a bad state: empty, cut off, binary, a 1 MB line,
// out-of-range numbers, a folder in its place, unreadable, and writes into a read-only folder or
// onto a full disk. Whatever happens, the program runs on, says so in a box titled "Kazuna" where
// the user must know, writes no partial file and keeps what was stored before.

#include "core/draws/drawcalendar.h"
#include "core/draws/drawhistory.h"
#include "core/settings/settingsstore.h"
#include "faults.h"
#include "filelines.h"
#include "filesizelimit.h"
#include "findcontrol.h"
#include "gui/check/prizeamountswindow.h"
#include "gui/check/winningcheckwindow.h"
#include "gui/draws/drawresultswindow.h"
#include "gui/purchases/lockablecombobox.h"
#include "gui/purchases/purchasecardwindow.h"
#include "gui/settings/tipdialog.h"
#include "gui/shell/mainwindow.h"
#include "gui/stats/pastdatawindow.h"
#include "testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace kazuna;
using namespace kazuna::test;

// Lets Place and Fault values be QTest columns and QFETCH targets.
Q_DECLARE_METATYPE(kazuna::test::Place)
Q_DECLARE_METATYPE(kazuna::test::Fault)

namespace {

// A control of a window, found by its object name.
template <class T> T* part(QWidget* window, const char* name) {
    // Searches all descendants by object name; Q_ASSERT stops debug builds on a missing control,
    // while other builds return null.
    T* control = window->findChild<T*>(QLatin1String(name));
    Q_ASSERT(control);
    return control;
}

// The title verifyTitles expects on every box with an icon.
const QString Kazuna = QStringLiteral("Kazuna");
// Problem texts shared by the rows of several files; a box sets each after the file name.
const QString Truncated = QStringLiteral("最後のデータが途中で切れています。");
const QString NotText = QStringLiteral("データファイルの形式ではありません。");
const QString Unreadable = QStringLiteral("ファイルを読み込めません。");
// The confirmation before any registration; rows answer Yes to it.
const QString Question = QStringLiteral("データを登録しますか？");

// Prize amounts of draws 1..count: 1st prize 1 × 200,000,000 yen … 5th 5000 × 1000 yen.
QByteArray prizeLines(int count) {
    // Worked example: prizeLines(2) is two prizeLine lines, for draws 1 and 2, each with counts 1,
    // 2, 30, 400, 5000 and amounts 200000000, 10000000, 1000000, 10000, 1000.
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += prizeLine(i, {1, 2, 30, 400, 5000}, {200000000, 10000000, 1000000, 10000, 1000});
    return out;
}

// Six ascending numbers within 1..43; cardFile selects them by combo index as line A of the new
// card.
const QList<int> LineA{3, 11, 15, 22, 37, 41};

// A card for `draw` bought 2002-08-22 with line A only.
QByteArray cardLine(int number, int draw, const QList<int>& lineA = LineA) {
    // Forwards to the helper of the same name with line A as the card's only line.
    return kazuna::test::cardLine(number, draw, {lineA});
}

// Runs `action` while `fault` lies on the folder.
template <class F> void withFault(Fault fault, const QString& folder, F action) {
    // Both guards sit in optionals so only the chosen fault is built; they are destroyed on
    // return, after action, which lifts the read-only mode or the size limit before the row checks
    // the files.
    std::optional<ReadOnlyFolder> readOnly;
    std::optional<FileSizeLimit> fullDisk;
    if (fault == Fault::ReadOnlyFolder)
        readOnly.emplace(folder);
    else if (fault == Fault::FullDisk)
        fullDisk.emplace(16);
    // The fault covers only action; whatever the row does before or after meets an ordinary
    // folder.
    action();
}

QString failedRead(const QString& file, const QString& problem, const QString& consequence) {
    // Worked example: failedRead("MyData.txt", NotText, kept) gives the quoted file name, the
    // not-a-data-file text and "このファイルは書き換えません。" on three lines.
    return QStringLiteral("「%1」を読み込めませんでした。\n%2\n%3").arg(file, problem, consequence);
}

} // namespace

// Each data-driven pair puts one file in a bad state, drives the windows that read or write it
// through their controls, and checks the boxes shown, the counts held and the bytes left on disk.
class TstBadFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh TestEnv per row, so no window, file or expected box carries over from the previous
    // row.
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() {
        // Boxes are checked only for a row that passed, so a failure is not reported a second time
        // as missing boxes.
        if (!QTest::currentTestFailed())
            KAZUNA_VERIFY_BOXES(*env);
        env.reset();
    }

    void drawFile_data();
    void drawFile();
    void prizeFile_data();
    void prizeFile();
    void cardFile_data();
    void cardFile();
    void resultFile_data();
    void resultFile();
    void importFiles_data();
    void importFiles();
    void tipFile_data();
    void tipFile();
    void settingsFile_data();
    void settingsFile();

private:
    // Every box but the check's own result boxes speaks as the program.
    void verifyTitles() {
        // Boxes with no icon, such as the check's result box, are left out.
        for (const ShownBox& box : env->fakes.messageBox->shown)
            if (box.icon != MsgIcon::None)
                QCOMPARE(box.title, Kazuna);
    }
    QAction* command(const QString& name) {
        return env->windows().main()->findChild<QAction*>(name);
    }

    // Rebuilt in init and dropped in cleanup, so each row's windows are gone before the next row.
    std::unique_ptr<TestEnv> env;
};

// "OldData.dat": read by the draw results window, the winning check and the list; written by the
// draw results window.
void TstBadFiles::drawFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Place>("place");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("held");           // draws the windows hold
    QTest::addColumn<QString>("problem");    // why the file could not be read; empty when it could
    QTest::addColumn<QByteArray>("rewrite"); // the stored draws as a registration writes them back

    // Most damage rows append to these six draws, so held shows whether the good lines before the
    // damage survive.
    const QByteArray six = plainDraws(1, 6);
    const QByteArray hugeField = QByteArray(1 << 20, '9');
    // Fields beyond 16 bits, beyond 32 bits and negative; the row expects the line held as draw 6
    // and rewritten byte for byte.
    const QByteArray oddDraw = "6,-3,-5,70000,4294967296,4,5,6,-1\r\n";
    // An empty file is no damage: nothing held, no box, and the first registration writes
    // "1,0,1,2,3,4,5,6,7\r\n".
    QTest::newRow("empty") << QByteArray() << Place::Bytes << Fault::None << 0 << QString()
                           << QByteArray();
    // A cut last line keeps the six good draws but blocks registration, so rewrite goes unused and
    // the file must keep its bytes.
    QTest::newRow("truncated mid-record")
        << six + "7,0,1,2" << Place::Bytes << Fault::None << 6 << Truncated << QByteArray();
    // A quote left open runs to the end of the file and reads as the same truncation.
    QTest::newRow("unclosed quote")
        << six + "7,0,\"1,2,3,4,5,6,7\r\n"
        << Place::Bytes << Fault::None << 6 << Truncated << QByteArray();
    // Binary bytes refuse the whole file, good lines included: nothing held.
    QTest::newRow("binary garbage")
        << six + binaryGarbage() << Place::Bytes << Fault::None << 0 << NotText << QByteArray();
    // No record of ours is that long: the file is refused unread.
    QTest::newRow("line of 1 MB") << six + megabyteLine() << Place::Bytes << Fault::None << 0
                                  << QStringLiteral("7行目が長すぎます。") << QByteArray();
    QTest::newRow("field of 1 MB") << plainDraws(1, 5) + "6,0," + hugeField + ",2,3,4,5,6,7\r\n"
                                   << Place::Bytes << Fault::None << 0
                                   << QStringLiteral("6行目が長すぎます。") << QByteArray();
    // Stray bytes are damage, never rewritten as 0; the draws before them are still shown.
    QTest::newRow("not a number") << plainDraws(1, 5) + "6,0,1,2,3,4,5,6,\xE9\r\n"
                                  << Place::Bytes << Fault::None << 5
                                  << QStringLiteral("6行目が壊れています。") << QByteArray();
    // What any editor may add or a Japanese input method may type still reads as the numbers.
    QTest::newRow("BOM and full-width digits")
        << "\xEF\xBB\xBF" + plainDraws(1, 5) + "6,0,7,11,19,25,37,41,\xEF\xBC\x98\r\n"
        << Place::Bytes << Fault::None << 6 << QString() << six;
    QTest::newRow("numbers beyond 16 bits or negative")
        << plainDraws(1, 5) + oddDraw << Place::Bytes << Fault::None << 6 << QString()
        << plainDraws(1, 5) + oddDraw;
    // A folder and an unreadable file give the same problem text and hold nothing.
    QTest::newRow("folder in place of the file")
        << QByteArray() << Place::Folder << Fault::None << 0 << Unreadable << QByteArray();
    QTest::newRow("unreadable file")
        << six << Place::Unreadable << Fault::None << 0 << Unreadable << QByteArray();
    // The file reads fine; the fault meets only the registration's write, which must fail and
    // leave the file as it was.
    QTest::newRow("read-only folder")
        << six << Place::Bytes << Fault::ReadOnlyFolder << 6 << QString() << six;
    QTest::newRow("full disk") << six << Place::Bytes << Fault::FullDisk << 6 << QString() << six;
}

void TstBadFiles::drawFile() {
    QFETCH(QByteArray, content);
    QFETCH(Place, place);
    QFETCH(Fault, fault);
    QFETCH(int, held);
    QFETCH(QString, problem);
    QFETCH(QByteArray, rewrite);
    const QString path = env->path(QStringLiteral("OldData.dat"));
    QVERIFY(placeFile(path, place, content));
    // contentAt shows a folder as "<folder>", so the final check compares like with like.
    const QByteArray before = place == Place::Folder ? QByteArray("<folder>") : content;
    // Permissions bind the rest of the row, so an unreadable file is unreadable even for root.
    std::optional<OrdinaryUser> user;
    // Capabilities are lowered only for the unreadable row; rows that place a folder or bytes keep
    // root's privilege.
    if (place == Place::Unreadable)
        user.emplace();
    if (user && !user->ok())
        QSKIP("Running as root without the means to let file permissions bind.");
    // Creates the main window, from which every control below is reached.
    MainWindow* main = env->windows().main();

    const bool damaged = !problem.isEmpty();
    // Rows with a problem expect a box from each window that reads the history; this first one
    // comes from the draw results window.
    if (damaged) {
        // One report of the same damage, whichever window reads the history.
        env->fakes.messageBox->expect(
            QStringLiteral("「OldData.dat」を正しく読み込めませんでした。\n%1\n%2")
                .arg(problem,
                     QStringLiteral("ファイルを確かめるまで、データの登録はできません。")));
    }
    QElapsedTimer clock;
    clock.start();
    ctl<QPushButton>(main, "Oldwin")->click();
    DrawResultsWindow* old = env->windows().loaded<DrawResultsWindow>();
    QVERIFY(old && old->isVisible());
    QCOMPARE(old->drawCount(), held);
    // Bounds the 1 MB rows: a file refused unread must not make the window slow to open.
    QVERIFY2(clock.elapsed() < 10000, "loading the draw results window took too long");

    // The winning check and the list read the same file; each says what it works with.
    const QString partly =
        QStringLiteral("「OldData.dat」を正しく読み込めませんでした。\n") + problem;
    if (damaged) {
        env->fakes.messageBox->expect(
            partly +
            (held ? QStringLiteral("\n第%1回までの当選番号で照合します。").arg(held) : QString()));
    }
    ctl<QPushButton>(main, "HitData")->click();
    WinningCheckWindow* hit = env->windows().loaded<WinningCheckWindow>();
    QVERIFY(hit && hit->isVisible());
    // With draws held, a check of the last draw with numbers 1..6 must run and show its result
    // box.
    if (held > 0) {
        ctl<QLineEdit>(hit, "Text1")->setText(QString::number(held));
        for (int i = 0; i < 6; ++i)
            ctl<QLineEdit>(hit, "Text2", i)->setText(QString::number(i + 1));
        env->fakes.messageBox->expect(QString()); // the result, whatever it is
        ctl<QPushButton>(hit, "Hit")->click();
        // The result box's title, spaces included.
        QCOMPARE(env->fakes.messageBox->shown.last().title, QStringLiteral("  照合結果  "));
    }
    if (damaged) {
        env->fakes.messageBox->expect(
            partly +
            (held ? QStringLiteral("\n第%1回までの当選番号を表示します。").arg(held) : QString()));
    }
    command(QStringLiteral("DataAll"))->trigger();
    auto* list = env->windows().loaded<PastDataWindow>();
    QVERIFY(list && list->isVisible());
    // One table row per held draw.
    QCOMPARE(part<QTableView>(list, "MSFlexGrid1")->model()->rowCount(), held);
    part<QRadioButton>(list, "Option1(1)")->setChecked(true); // the matrix marks only numbers 1..43
    part<QCheckBox>(list, "Check10")->setChecked(false);
    // Every box expected so far must have been shown before registration starts.
    KAZUNA_VERIFY_BOXES(*env);

    // Registering the next draw rewrites the whole file.
    if (damaged) {
        // A damaged file disables registration's checkbox; clicking add anyway must write nothing.
        QVERIFY(!ctl<QCheckBox>(old, "Check3")->isEnabled());
        ctl<QPushButton>(old, "CmdAdd")->click();
    } else {
        // The download offer is declined so the draw is typed in by hand.
        env->fakes.messageBox->expect(QStringLiteral("ホームページよりダウンロードしますか？"),
                                      MsgAnswer::No);
        ctl<QCheckBox>(old, "Check3")->setChecked(true);
        // Ticking Check3 moves the entry to the draw after the last held one.
        QCOMPARE(old->entryCursor(), held + 1);
        QLineEdit* entry[] = {
            ctl<QLineEdit>(old, "LuckyNumber1"), ctl<QLineEdit>(old, "LuckyNumber2"),
            ctl<QLineEdit>(old, "LuckyNumber3"), ctl<QLineEdit>(old, "LuckyNumber4"),
            ctl<QLineEdit>(old, "LuckyNumber5"), ctl<QLineEdit>(old, "LuckyNumber6"),
            ctl<QLineEdit>(old, "BonusNumber")};
        // Numbers 1..6 and bonus 7 give the line "n,0,1,2,3,4,5,6,7" checked below, with n = held
        // + 1.
        for (int i = 0; i < 7; ++i)
            entry[i]->setText(QString::number(i + 1));
        env->fakes.messageBox->expect(Question, MsgAnswer::Yes);
        if (fault != Fault::None)
            env->fakes.messageBox->expect(QStringLiteral(
                "「OldData.dat」に書き込めないため、データを登録できませんでした。"));
        // Only the click writes, so only the click runs under the fault.
        withFault(fault, env->dir(), [&] { ctl<QPushButton>(old, "CmdAdd")->click(); });
    }
    verifyTitles();
    // Capabilities come back before the file is read for checking.
    user.reset();
    // Damage or a failed write leaves both the file and the window's count as they were.
    if (damaged || fault != Fault::None) {
        QCOMPARE(contentAt(path), before);
        QCOMPARE(old->drawCount(), held);
    } else {
        // Worked example: for the empty row held is 0 and rewrite empty, so the file becomes just
        // "1,0,1,2,3,4,5,6,7\r\n".
        QCOMPARE(contentAt(path), rewrite + QByteArray::number(held + 1) + ",0,1,2,3,4,5,6,7\r\n");
        QCOMPARE(old->drawCount(), held + 1);
    }
    // Only OldData.dat and whole backup copies may remain, so a temporary file left by a failed
    // write fails the row.
    QCOMPARE(strayEntries(env->dir(), {"OldData.dat"}), QStringList());
}

// "HitData2.dat": read only, by the prize window.
void TstBadFiles::prizeFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QStringList>("shown"); // the eleven boxes for the last draw held

    const QByteArray six = prizeLines(6);
    // The eleven boxes for any line of prizeLines: each count and its amount in turn, amounts with
    // separators, then a 0.
    const QStringList plain{"1",   "200,000,000", "2",     "10,000,000", "30", "1,000,000",
                            "400", "10,000",      "5,000", "1,000",      "0"};
    // Nothing to show and nothing to report.
    QTest::newRow("empty") << QByteArray() << Place::Bytes << 0 << QString() << QStringList();
    // The cut seventh line adds a box, yet draw 6 is still shown in full.
    QTest::newRow("truncated mid-record")
        << six + "7,0,1,2" << Place::Bytes << 6 << Truncated << plain;
    QTest::newRow("binary garbage")
        << six + binaryGarbage() << Place::Bytes << 0 << NotText << QStringList();
    QTest::newRow("line of 1 MB") << six + megabyteLine() << Place::Bytes << 0
                                  << QStringLiteral("7行目が長すぎます。") << QStringList();
    QTest::newRow("not a number") << six + "7,0,1,x,0,0,0,0,0,0,0,0,0,0\r\n"
                                  << Place::Bytes << 6 << QStringLiteral("7行目が壊れています。")
                                  << plain;
    // Worked example: -3 and -1 show as they are, 70000 as "70,000", the six 0 fields as "該当なし",
    // and the 20-digit field as 9,223,372,036,854,775,807, the largest qint64.
    QTest::newRow("numbers beyond 16 bits or negative")
        << prizeLines(5) + "6,0,-3,70000,4294967296,-1,0,0,0,0,0,0,99999999999999999999,0\r\n"
        << Place::Bytes << 6 << QString()
        << QStringList{"-3",
                       "70,000",
                       "4,294,967,296",
                       "-1",
                       "該当なし",
                       "該当なし",
                       "該当なし",
                       "該当なし",
                       "該当なし",
                       "該当なし",
                       "9,223,372,036,854,775,807"};
    QTest::newRow("folder in place of the file")
        << QByteArray() << Place::Folder << 0 << Unreadable << QStringList();
    QTest::newRow("unreadable file")
        << six << Place::Unreadable << 0 << Unreadable << QStringList();
}

void TstBadFiles::prizeFile() {
    QFETCH(QByteArray, content);
    QFETCH(Place, place);
    QFETCH(int, held);
    QFETCH(QString, problem);
    QFETCH(QStringList, shown);
    const QString path = env->path(QStringLiteral("HitData2.dat"));
    QVERIFY(placeFile(path, place, content));
    const QByteArray before = place == Place::Folder ? QByteArray("<folder>") : content;

    // Permissions bind the rest of the row, so an unreadable file is unreadable even for root.
    std::optional<OrdinaryUser> user;
    if (place == Place::Unreadable)
        user.emplace();
    if (user && !user->ok())
        QSKIP("Running as root without the means to let file permissions bind.");
    // The box says how far the window shows, e.g. held 6 appends "第6回までの当選金額を表示します。".
    if (!problem.isEmpty()) {
        env->fakes.messageBox->expect(
            QStringLiteral("「HitData2.dat」を正しく読み込めませんでした。\n") + problem +
            (held ? QStringLiteral("\n第%1回までの当選金額を表示します。").arg(held) : QString()));
    }
    // The prize window opens through the main window's Yen action.
    command(QStringLiteral("Yen"))->trigger();
    auto* w = env->windows().loaded<PrizeAmountsWindow>();
    QVERIFY(w && w->isVisible());

    // With nothing held the valid range is 1 to 0, so asking for draw 1 brings the range box.
    if (held == 0) {
        env->fakes.messageBox->expect(
            QStringLiteral("選択できる抽選回数は「 1 から 0 まで」の数字です"));
        ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("1"));
        ctl<QPushButton>(w, "CmdShow")->click();
    } else {
        ctl<QLineEdit>(w, "Text1", 0)->setText(QString::number(held));
        ctl<QPushButton>(w, "CmdShow")->click();
        QStringList values;
        // Text1 index 0 takes the draw number; indexes 1..11 hold the values shown.
        for (int k = 1; k <= 11; ++k)
            values << ctl<QLineEdit>(w, "Text1", k)->text();
        QCOMPARE(values, shown);
        ctl<QPushButton>(w, "ComNext")->click(); // the last draw held stays
        QCOMPARE(ctl<QLineEdit>(w, "Text1", 0)->text(), QString::number(held));
    }
    verifyTitles();
    user.reset();
    // The window only reads, so the file must keep every byte as placed.
    QCOMPARE(contentAt(path), before);
}

// "MyData.txt": read and written by the purchase card window.
void TstBadFiles::cardFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Place>("place");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("loadBox"); // empty when the load says nothing
    QTest::addColumn<QByteArray>("cardsAfter");
    QTest::addColumn<QByteArray>("resultsAfter");

    const QByteArray two = cardLine(1, 5) + cardLine(2, 5);
    const QByteArray results = resultLine(1, 1, {6}) + resultLine(2, 1, {5});
    const QString kept = QStringLiteral("このファイルは書き換えません。");
    const QString cut = QStringLiteral("「MyData.txt」の最後のデータが途中で切れています。\n"
                                       "読み込めた2件を使います。");
    // Lines are sorted when a card is registered, those of the stored cards too.
    QByteArray odd = "3,70000,-5,-1,99";
    QByteArray oddSorted = "3,70000,-5,-1,99";
    for (int v : {99, -1, 70000, -70000, 0, 43})
        odd += ',' + QByteArray::number(v);
    for (int v : {-70000, -1, 0, 43, 99, 70000})
        oddSorted += ',' + QByteArray::number(v);
    for (QByteArray* line : {&odd, &oddSorted}) {
        for (int i = 0; i < 24; ++i)
            *line += ",0";
        *line += ",1,4294967296,-2\r\n";
    }

    // The new card 1 for draw 5 is saved with a ZeroResult line in the results file.
    QTest::newRow("empty") << QByteArray() << Place::Bytes << Fault::None << 0 << QString()
                           << cardLine(1, 5) << ZeroResult;
    // One line, one card: a damaged line keeps both files from every write.
    const QString damaged3 = QStringLiteral("「MyData.txt」の3行目が壊れています。\n"
                                            "読み込めた2件を表示します。\n"
                                            "ファイルを直すまで、このファイルと「MyData2.txt」は"
                                            "書き換えません。");
    // Held 2: the cut third line is dropped, and both files keep their bytes.
    QTest::newRow("truncated mid-record") << two + "3,2,5,7" << Place::Bytes << Fault::None << 2
                                          << damaged3 << two + "3,2,5,7" << results;
    QByteArray extraComma = cardLine(3, 5);
    // An empty field after the card number shifts every field after it by one.
    extraComma.replace("3,2,5,", "3,2,,5,");
    QTest::newRow("one comma too many in the middle")
        << two + extraComma + cardLine(4, 5) << Place::Bytes << Fault::None << 2 << damaged3
        << two + extraComma + cardLine(4, 5) << results;
    QByteArray quote = cardLine(3, 5);
    quote.replace("3,2,5,", "3,\"2,5,");
    QTest::newRow("unclosed quote") << two + quote + cardLine(4, 5) << Place::Bytes << Fault::None
                                    << 2 << damaged3 << two + quote + cardLine(4, 5) << results;
    QByteArray latin1 = cardLine(3, 5);
    // A byte that is no digit inside a number.
    latin1.replace("3,2,5,", "3,2\xB2,5,");
    QTest::newRow("stray byte") << two + latin1 << Place::Bytes << Fault::None << 2 << damaged3
                                << two + latin1 << results;
    // Binary bytes refuse the whole file: nothing held and nothing written.
    QTest::newRow("binary garbage") << two + binaryGarbage() << Place::Bytes << Fault::None << 0
                                    << failedRead(QStringLiteral("MyData.txt"), NotText, kept)
                                    << two + binaryGarbage() << results;
    QTest::newRow("line of 1 MB") << two + megabyteLine() << Place::Bytes << Fault::None << 0
                                  << failedRead(QStringLiteral("MyData.txt"),
                                                QStringLiteral("3行目が長すぎます。"), kept)
                                  << two + megabyteLine() << results;
    // Held 3: registering card 4 rewrites the stored line sorted, and the results file gains a
    // ZeroResult line for each of cards 3 and 4.
    QTest::newRow("numbers beyond 16 bits or negative")
        << two + odd << Place::Bytes << Fault::None << 3 << QString()
        << two + oddSorted + cardLine(4, 5) << results + ZeroResult + ZeroResult;
    QTest::newRow("folder in place of the file")
        << QByteArray() << Place::Folder << Fault::None << 0
        << failedRead(QStringLiteral("MyData.txt"), Unreadable, kept) << QByteArray("<folder>")
        << results;
    // Card numbers and indexes are 16-bit, and the last one is the new card's.
    QByteArray many;
    // 32767 cards, one more than the window holds; the window shows the first 32766, offers no
    // save, and both files keep their bytes.
    for (int i = 1; i <= 32767; ++i)
        many += cardLine(i, 5);
    QTest::newRow("more cards than 16-bit indexes reach")
        << many << Place::Bytes << Fault::None << 32766
        << QStringLiteral("「MyData.txt」のカードが多すぎます。\n"
                          "先頭の32766件だけを表示します。このファイルには保存しません。")
        << many << results;
    QTest::newRow("unreadable file")
        << two << Place::Unreadable << Fault::None << 0
        << failedRead(QStringLiteral("MyData.txt"), Unreadable, kept) << two << results;
    // Both write faults load the two cards; the failed writes must leave both files as they were.
    QTest::newRow("read-only folder")
        << two << Place::Bytes << Fault::ReadOnlyFolder << 2 << QString() << two << results;
    QTest::newRow("full disk") << two << Place::Bytes << Fault::FullDisk << 2 << QString() << two
                               << results;
}

void TstBadFiles::cardFile() {
    QFETCH(QByteArray, content);
    QFETCH(Place, place);
    QFETCH(Fault, fault);
    QFETCH(int, held);
    QFETCH(QString, loadBox);
    QFETCH(QByteArray, cardsAfter);
    QFETCH(QByteArray, resultsAfter);
    const QString cards = env->path(QStringLiteral("MyData.txt"));
    const QString results = env->path(QStringLiteral("MyData2.txt"));
    QVERIFY(placeFile(cards, place, content));
    // The results and draws files are good, so MyData.txt alone is in a bad state.
    env->writeFile(QStringLiteral("MyData2.txt"), resultLine(1, 1, {6}) + resultLine(2, 1, {5}));
    env->writeFile(QStringLiteral("OldData.dat"), plainDraws(1, 6));
    // Rows whose load box says the file will not be rewritten or saved are those in which nothing
    // may be written.
    const bool kept = loadBox.contains(QStringLiteral("書き換えません")) ||
                      loadBox.contains(QStringLiteral("保存しません"));
    // Permissions bind the rest of the row, so an unreadable file is unreadable even for root.
    std::optional<OrdinaryUser> user;
    if (place == Place::Unreadable)
        user.emplace();
    if (user && !user->ok())
        QSKIP("Running as root without the means to let file permissions bind.");

    if (!loadBox.isEmpty())
        env->fakes.messageBox->expect(loadBox);
    ctl<QPushButton>(env->windows().main(), "Mywin")->click();
    auto* w = env->windows().loaded<PurchaseCardWindow>();
    QVERIFY(w && w->isVisible());
    QCOMPARE(int(env->program().purchases().cardCount()), held);
    KAZUNA_VERIFY_BOXES(*env);

    // The last stored cards are shown, with their amount details.
    for (int i = 1; i < std::min(held, 3); ++i)
        ctl<QPushButton>(w, "Rew1")->click();
    if (held > 0)
        ctl<QPushButton>(w, "ComMoney")->click();
    while (env->program().purchases().currentIndex() <= env->program().purchases().cardCount())
        ctl<QPushButton>(w, "Next1")->click();

    // A new card for draw 5 with line A's numbers picked by combo index.
    ctl<QLineEdit>(w, "Text1", 0)->setText(QStringLiteral("5"));
    for (int i = 0; i < 6; ++i)
        cardList<LockableComboBox>(w, 1, i)->setCurrentIndex(LineA[i]);
    // At MaxCards the add is refused with a box in place of the confirmation.
    const bool full = held == MaxCards;
    const QString cardsNotWritten =
        QStringLiteral("「MyData.txt」に書き込めませんでした。\nファイルは元のままです。");
    if (kept) {
        // Nothing that would write either file is offered, and the window says why.
        QVERIFY(!ctl<QPushButton>(w, "CmdAdd")->isEnabled());
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("ProtectedNotice"))->isVisible());
    } else {
        if (full)
            env->fakes.messageBox->expect(
                QStringLiteral("これ以上カードを登録できません。（32766件まで）"));
        else
            env->fakes.messageBox->expect(Question, MsgAnswer::Yes);
        // A failed write is reported only when a card was there to add.
        if (!full && fault != Fault::None)
            env->fakes.messageBox->expect(cardsNotWritten);
        withFault(fault, env->dir(), [&] { ctl<QPushButton>(w, "CmdAdd")->click(); });
    }

    // Closing saves the results with the cards; nothing is written when nothing changed, and
    // nothing at all while either file could not be read.
    withFault(fault, env->dir(), [&] { w->close(); });
    verifyTitles();
    user.reset();
    QCOMPARE(contentAt(cards), cardsAfter);
    QCOMPARE(contentAt(results), resultsAfter);
    QCOMPARE(strayEntries(env->dir(), {"MyData.txt", "MyData2.txt", "OldData.dat"}), QStringList());
}

// "MyData2.txt": read by the purchase card window, written by it and by the winning check.
void TstBadFiles::resultFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Place>("place");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("loadBox");
    QTest::addColumn<QList<int>>("tally"); // 1st..5th prizes, then no prize
    QTest::addColumn<QByteArray>("after");

    const QByteArray first = resultLine(1, 1, {6});
    // The check finds three numbers of line A of card 2 in draw 5: a 5th prize.
    const QByteArray checked = resultLine(2, 1, {5});
    const QString cut = QStringLiteral("「MyData2.txt」の最後のデータが途中で切れています。\n"
                                       "読み込めた1件を使います。");
    const QString kept = QStringLiteral("このファイルは書き換えません。");
    // A stored result for card 2 with no prize, which the check later replaces for draw 5.
    const QByteArray two = first + resultLine(2, 0, {});
    // Tallies list the 1st..5th prize counts, then the count with no prize.
    const QList<int> none{0, 0, 0, 0, 0, 0};
    const QList<int> oneMiss{0, 0, 0, 0, 0, 1};

    // With no stored results, card 1 gets a ZeroResult line and card 2 the check's line.
    QTest::newRow("empty") << QByteArray() << Place::Bytes << Fault::None << QString() << none
                           << ZeroResult + checked;
    // The cut second line is dropped, leaving one loaded result counted as no prize; both files
    // are then left as they were.
    QTest::newRow("truncated mid-record")
        << first + "2,1,1,5" << Place::Bytes << Fault::None
        << QStringLiteral("「MyData2.txt」の2行目が壊れています。\n読み込めた1件を表示します。\n"
                          "ファイルを直すまで、このファイルと「MyData.txt」は書き換えません。")
        << oneMiss << first + "2,1,1,5";
    QTest::newRow("binary garbage") << first + binaryGarbage() << Place::Bytes << Fault::None
                                    << failedRead(QStringLiteral("MyData2.txt"), NotText, kept)
                                    << none << first + binaryGarbage();
    QTest::newRow("line of 1 MB") << first + megabyteLine() << Place::Bytes << Fault::None
                                  << failedRead(QStringLiteral("MyData2.txt"),
                                                QStringLiteral("2行目が長すぎます。"), kept)
                                  << none << first + megabyteLine();
    // Codes a damaged file holds are shown as "---" and counted nowhere; slots the check does not
    // reach keep them.
    QTest::newRow("numbers beyond 16 bits or negative")
        << first + "70000,-1,4294967296,7,-6,99999,1,70000,0,0,0,0,0,0,0\r\n"
        << Place::Bytes << Fault::None << QString() << QList<int>{1, 0, 0, 0, 0, 1}
        << first + "2,1,1,5,-6,99999,1,70000,0,0,0,0,0,0,0\r\n";
    QTest::newRow("folder in place of the file")
        << QByteArray() << Place::Folder << Fault::None
        << failedRead(QStringLiteral("MyData2.txt"), Unreadable, kept) << none
        << QByteArray("<folder>");
    QTest::newRow("unreadable file")
        << two << Place::Unreadable << Fault::None
        << failedRead(QStringLiteral("MyData2.txt"), Unreadable, kept) << none << two;
    // The file loads; only the check's save and the save on closing meet the fault.
    QTest::newRow("read-only folder")
        << two << Place::Bytes << Fault::ReadOnlyFolder << QString() << oneMiss << two;
    QTest::newRow("full disk") << two << Place::Bytes << Fault::FullDisk << QString() << oneMiss
                               << two;
}

void TstBadFiles::resultFile() {
    QFETCH(QByteArray, content);
    QFETCH(Place, place);
    QFETCH(Fault, fault);
    QFETCH(QString, loadBox);
    QFETCH(QList<int>, tally);
    QFETCH(QByteArray, after);
    const QString results = env->path(QStringLiteral("MyData2.txt"));
    QVERIFY(placeFile(results, place, content));
    // Two good cards for draw 5.
    const QByteArray cards = cardLine(1, 5) + cardLine(2, 5);
    env->writeFile(QStringLiteral("MyData.txt"), cards);
    env->writeFile(QStringLiteral("OldData.dat"), plainDraws(1, 6));
    const bool kept = !loadBox.isEmpty() && loadBox.contains(QStringLiteral("書き換えません"));
    // Permissions bind the rest of the row, so an unreadable file is unreadable even for root.
    std::optional<OrdinaryUser> user;
    if (place == Place::Unreadable)
        user.emplace();
    if (user && !user->ok())
        QSKIP("Running as root without the means to let file permissions bind.");

    if (!loadBox.isEmpty())
        env->fakes.messageBox->expect(loadBox);
    ctl<QPushButton>(env->windows().main(), "Mywin")->click();
    auto* w = env->windows().loaded<PurchaseCardWindow>();
    QVERIFY(w && w->isVisible());
    KAZUNA_VERIFY_BOXES(*env);
    // ComMoney counts the prizes that tally() then reports.
    ctl<QPushButton>(w, "ComMoney")->click();
    const CardStore::Tally counted = env->program().purchases().tally();
    QList<int> seen(counted.prizes.begin(), counted.prizes.end());
    seen << counted.noPrize;
    QCOMPARE(seen, tally);

    // The winning check stores the result of card 2, and closing the card window saves again.
    const QString notWritten =
        QStringLiteral("「MyData2.txt」に書き込めませんでした。\nファイルは元のままです。");
    const bool fails = fault != Fault::None;
    // Hit shows this result box for line A of draw 5 whether or not the result can be saved.
    env->fakes.messageBox->expect(QStringLiteral("【第 5 回 Ａ 枠目の結果】"));
    if (kept)
        env->fakes.messageBox->expect(QStringLiteral(
            "購入データのファイルを正しく読み込めなかったため、照合結果を保存しませんでした。"));
    // A failing folder fails the check's save and, below, the save on closing; each gives the same
    // box.
    if (fails)
        env->fakes.messageBox->expect(notWritten);
    WinningCheckWindow* hit = env->windows().loaded<WinningCheckWindow>();
    withFault(fault, env->dir(), [&] { ctl<QPushButton>(hit, "Hit")->click(); });
    if (fails)
        env->fakes.messageBox->expect(notWritten);
    withFault(fault, env->dir(), [&] { w->close(); });
    verifyTitles();
    user.reset();
    QCOMPARE(contentAt(results), after);
    // The card file is never written here.
    QCOMPARE(contentAt(env->path(QStringLiteral("MyData.txt"))), cards);
    QCOMPARE(strayEntries(env->dir(), {"MyData.txt", "MyData2.txt", "OldData.dat"}), QStringList());
}

// "kazuna_Data.txt" and "kazuna_MyData.txt": read at start-up, replacing "OldData.dat" and
// "MyData.txt" wholesale.
void TstBadFiles::importFiles_data() {
    QTest::addColumn<QString>("importName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Place>("place");
    QTest::addColumn<Place>("targetPlace");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("problem"); // empty when the import succeeds
    QTest::addColumn<QByteArray>("targetAfter");

    const QByteArray draws = plainDraws(1, 3);
    const QByteArray cards = cardLine(1, 1) + cardLine(2, 2) + cardLine(3, 3);
    const QString draw = QStringLiteral("kazuna_Data.txt");
    const QString card = QStringLiteral("kazuna_MyData.txt");
    // Each row is added twice, once per import file, and the row name starts with that file's
    // name.
    for (const QString& name : {draw, card}) {
        const bool isDraw = name == draw;
        const QByteArray good = isDraw ? draws : cards;
        const QByteArray odd = isDraw ? QByteArray("1,-3,-5,70000,4294967296,4,5,6,-1\r\n")
                                      : "1,70000,-5,-1,99" + QByteArray(",-70000,99") +
                                            QByteArray(",0").repeated(28) + ",1,4294967296,-2\r\n";
        const QString target =
            isDraw ? QStringLiteral("OldData.dat") : QStringLiteral("MyData.txt");
        // The problem text for rows where the import reads but its target cannot be written.
        const QString cannotWrite = QStringLiteral("「%1」に書き込めません。").arg(target);
        // Returns the QTestData so each row goes on with the columns after importName.
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s: %s", qPrintable(name), what) << name;
        };
        // An empty file is refused: there is nothing to replace the target with.
        row("empty") << QByteArray() << Place::Bytes << Place::Bytes << Fault::None
                     << QStringLiteral("データが１件もありません。") << QByteArray();
        row("truncated mid-record")
            << good + "4,0,1" << Place::Bytes << Place::Bytes << Fault::None
            << (isDraw ? Truncated : QStringLiteral("4行目が壊れています。")) << QByteArray();
        row("binary garbage") << good + binaryGarbage() << Place::Bytes << Place::Bytes
                              << Fault::None << NotText << QByteArray();
        row("line of 1 MB") << good + megabyteLine() << Place::Bytes << Place::Bytes << Fault::None
                            << QStringLiteral("4行目が長すぎます。") << QByteArray();
        // A draw holds numbers 1..43; a card keeps whatever numbers its fields hold.
        row("numbers beyond 16 bits or negative")
            << odd << Place::Bytes << Place::Bytes << Fault::None
            << (isDraw ? QStringLiteral("1行目：-5は1～43の数字ではありません。") : QString())
            << (isDraw ? QByteArray() : odd);
        // A wrong layout is refused as a whole, naming the first line that shows it.
        row("fields separated by semicolons")
            << QByteArray(good).replace(',', ';') << Place::Bytes << Place::Bytes << Fault::None
            << (isDraw ? Truncated : QStringLiteral("1行目が壊れています。")) << QByteArray();
        // The draw lines have eight fields; the card lines lose one ",0" at each line end.
        row("one field short on every line")
            << (isDraw ? QByteArray("1,0,2,3,4,5,6,7\r\n2,0,2,3,4,5,6,7\r\n3,0,2,3,4,5,6,7\r\n")
                       : QByteArray(good).replace(",0,0,0\r\n", ",0,0\r\n"))
            << Place::Bytes << Place::Bytes << Fault::None
            << (isDraw ? QStringLiteral("2行目：第2回のデータがありません。")
                       : QStringLiteral("1行目が壊れています。"))
            << QByteArray();
        row("folder in place of the file") << QByteArray() << Place::Folder << Place::Bytes
                                           << Fault::None << Unreadable << QByteArray();
        row("unreadable file") << good << Place::Unreadable << Place::Bytes << Fault::None
                               << Unreadable << QByteArray();
        // The target is a folder, so the write fails and the folder stays.
        row("folder in place of the target") << good << Place::Bytes << Place::Folder << Fault::None
                                             << cannotWrite << QByteArray("<folder>");
        row("read-only folder") << good << Place::Bytes << Place::Bytes << Fault::ReadOnlyFolder
                                << cannotWrite << QByteArray();
        row("full disk") << good << Place::Bytes << Place::Bytes << Fault::FullDisk << cannotWrite
                         << QByteArray();
    }
    // The card window holds 32766 cards: one more it could neither show nor save.
    QByteArray full;
    for (int i = 1; i <= 32766; ++i)
        full += cardLine(i, 5);
    // 32766 cards import and replace MyData.txt whole.
    QTest::newRow("kazuna_MyData.txt: as many cards as the window holds")
        << card << full << Place::Bytes << Place::Bytes << Fault::None << QString() << full;
    const QByteArray many = full + cardLine(32767, 5);
    // One card more, and the import is refused with the target unchanged.
    QTest::newRow("kazuna_MyData.txt: more cards than 16-bit indexes reach")
        << card << many << Place::Bytes << Place::Bytes << Fault::None
        << QStringLiteral("データが多すぎます。（32766件まで）") << QByteArray();
}

void TstBadFiles::importFiles() {
    QFETCH(QString, importName);
    QFETCH(QByteArray, content);
    QFETCH(Place, place);
    QFETCH(Place, targetPlace);
    QFETCH(Fault, fault);
    QFETCH(QString, problem);
    QFETCH(QByteArray, targetAfter);
    const bool isDraw = importName == QStringLiteral("kazuna_Data.txt");
    const QString targetName =
        isDraw ? QStringLiteral("OldData.dat") : QStringLiteral("MyData.txt");
    // What was stored before: a longer history than any import row brings.
    const QByteArray stored =
        isDraw ? plainDraws(1, 6)
               : cardLine(1, 9) + cardLine(2, 9) + cardLine(3, 9) + cardLine(4, 9);
    const QString importPath = env->path(importName);
    const QString targetPath = env->path(targetName);
    QVERIFY(placeFile(importPath, place, content));
    QVERIFY(placeFile(targetPath, targetPlace, stored));
    const QByteArray importBefore = place == Place::Folder ? QByteArray("<folder>") : content;
    // An empty targetAfter means the target must keep its bytes, captured here before the start
    // runs.
    if (targetAfter.isEmpty())
        targetAfter = contentAt(targetPath);
    // Permissions bind the rest of the row, so an unreadable file is unreadable even for root.
    std::optional<OrdinaryUser> user;
    if (place == Place::Unreadable)
        user.emplace();
    if (user && !user->ok())
        QSKIP("Running as root without the means to let file permissions bind.");

    if (!problem.isEmpty()) {
        env->fakes.messageBox->expect(
            QStringLiteral("取込ファイル「%1」を取り込めませんでした。\n%2\n「%3」は元のままです。")
                .arg(importName, problem, targetName));
    }
    MainWindow* main = nullptr;
    // Creating the main window runs the start-up import, so that alone runs under the fault.
    withFault(fault, env->dir(), [&] { main = env->windows().main(); });
    QVERIFY(main);
    // The draw file path stays in the data folder whatever the import did.
    QCOMPARE(env->program().draws().drawPath(), env->path(QStringLiteral("OldData.dat")));
    verifyTitles();
    user.reset();
    QCOMPARE(contentAt(targetPath), targetAfter);
    // A successful import removes its file; a failed one leaves it byte for byte.
    if (problem.isEmpty())
        QVERIFY(!QFileInfo::exists(importPath));
    else
        QCOMPARE(contentAt(importPath), importBefore);
    // The import file is expected to remain only when the import failed.
    QStringList expected{targetName};
    if (!problem.isEmpty())
        expected << importName;
    QCOMPARE(strayEntries(env->dir(), expected), QStringList());
}

// "tipofday.txt": read only, from the program's own folder.
void TstBadFiles::tipFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("shown"); // the first tip, or the missing-file message

    // Shown alike for a folder and for an unreadable file.
    const QString missing =
        QStringLiteral("ﾌｧｲﾙ tipofday.txt が見つかりませんでした。 \n\n"
                       "「メモ帳」を使用して、1 行に 1 つのﾜﾝﾎﾟｲﾝﾄという形式でﾃｷｽﾄ ﾌｧｲﾙを作成し、"
                       "tipofday.txt という名前で保存してください。 "
                       "その後、そのﾌｧｲﾙをｱﾌﾟﾘｹｰｼｮﾝと同じﾌｫﾙﾀﾞに保存してください。");
    const QByteArray tips = QStringLiteral("一つ目\r\n二つ目\r\n").toUtf8();
    // An empty file shows an empty tip and no box.
    QTest::newRow("empty") << QByteArray() << Place::Bytes << QString();
    // Cut in the middle of a character: the complete lines still read as what they are.
    QTest::newRow("truncated mid-character") << tips + QStringLiteral("三つ目").toUtf8().chopped(1)
                                             << Place::Bytes << QStringLiteral("一つ目");
    QTest::newRow("binary garbage") << QStringLiteral("一つ目\r\n").toUtf8() + binaryGarbage()
                                    << Place::Bytes << QStringLiteral("一つ目");
    QTest::newRow("line of 1 MB") << QStringLiteral("一つ目\r\n").toUtf8() + megabyteLine()
                                  << Place::Bytes << QStringLiteral("一つ目");
    QTest::newRow("folder in place of the file") << QByteArray() << Place::Folder << missing;
    QTest::newRow("unreadable file") << tips << Place::Unreadable << missing;
}

void TstBadFiles::tipFile() {
    QFETCH(QByteArray, content);
    QFETCH(Place, place);
    QFETCH(QString, shown);
    // The tips come from a program folder of their own, passed as the Config's second folder.
    QTemporaryDir programDir;
    const QString path = QDir(programDir.path()).filePath(QStringLiteral("tipofday.txt"));
    QVERIFY(placeFile(path, place, content));
    // Permissions bind the rest of the row, so an unreadable file is unreadable even for root.
    std::optional<OrdinaryUser> user;
    if (place == Place::Unreadable)
        user.emplace();
    if (user && !user->ok())
        QSKIP("Running as root without the means to let file permissions bind.");
    ProgramContext program(env->fakes.services(), env->settings(),
                           ProgramContext::Config{env->dir(), programDir.path()});
    Windows& windows = program.windows();
    QElapsedTimer clock;
    clock.start();
    auto* w = windows.get<TipDialog>();
    w->show();
    QCOMPARE(ctl<QLabel>(w, "lblTipText")->text(), shown);
    // Every tip shows in turn, however long, and the last one leads back to the first.
    const int lines = content.count('\n') + (content.endsWith('\n') ? 0 : 1);
    // Steps to the last tip, then one more click wraps back to the first once the box is answered
    // Yes.
    if (!content.isEmpty() && place == Place::Bytes) {
        for (int i = 1; i < lines; ++i)
            ctl<QPushButton>(w, "cmdNextTip")->click();
        env->fakes.messageBox->expect(QStringLiteral("はじめに戻りました。続けますか？"),
                                      MsgAnswer::Yes);
        ctl<QPushButton>(w, "cmdNextTip")->click();
        QCOMPARE(ctl<QLabel>(w, "lblTipText")->text(), shown);
    }
    // Bounds the 1 MB row: a long tip must not make the dialog slow.
    QVERIFY2(clock.elapsed() < 10000, "showing the tips took too long");
    verifyTitles();
    user.reset();
}

// The settings: an INI file that the main window writes at every start.
void TstBadFiles::settingsFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Place>("place");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("openCount");
    QTest::addColumn<QString>("counterAfter"); // as read back by the next start; empty: unchanged
    QTest::addColumn<QString>("helpAfter");    // another stored value, as read back

    // The stored settings used by most rows; from them the start reports openCount 27 and stores
    // TnuocNepo as "AC1B".
    const QByteArray stored = "[Settings]\r\nTnuocNepo=AC1A\r\nURLHelp=http://example.com/\r\n";
    const QString help = QStringLiteral("http://example.com/");
    // An empty file counts from 1, stores "AC1", and URLHelp reads back empty.
    QTest::newRow("empty") << QByteArray() << Place::Bytes << Fault::None << 1
                           << QStringLiteral("AC1") << QString();
    // The cut URLHelp value is kept as read and written back.
    QTest::newRow("truncated mid-record")
        << QByteArray("[Settings]\r\nTnuocNepo=AC1A\r\nURLHelp=http://exa") << Place::Bytes
        << Fault::None << 27 << QStringLiteral("AC1B") << QStringLiteral("http://exa");
    QTest::newRow("binary garbage") << stored + binaryGarbage() << Place::Bytes << Fault::None << 27
                                    << QStringLiteral("AC1B") << help;
    QTest::newRow("line of 1 MB") << stored + "URLMyHomePage=" + megabyteLine() << Place::Bytes
                                  << Fault::None << 27 << QStringLiteral("AC1B") << help;
    // An oversized counter is held at 32767 and stored as "AC7FFF".
    QTest::newRow("numbers beyond 16 bits")
        << QByteArray("[Settings]\r\nTnuocNepo=ACFFFFFFFFFF\r\n") << Place::Bytes << Fault::None
        << 32767 << QStringLiteral("AC7FFF") << QString();
    // A negative counter starts again from 1.
    QTest::newRow("negative") << QByteArray("[Settings]\r\nTnuocNepo=AC-5\r\n") << Place::Bytes
                              << Fault::None << 1 << QStringLiteral("AC1") << QString();
    // For a folder or an unreadable file the count starts at 1 and the place is left as it was.
    QTest::newRow("folder in place of the file")
        << QByteArray() << Place::Folder << Fault::None << 1 << QString() << QString();
    QTest::newRow("unreadable file")
        << stored << Place::Unreadable << Fault::None << 1 << QString() << QString();
    // The file reads, counting to 27, but the write fails, so the file keeps its bytes.
    QTest::newRow("read-only folder")
        << stored << Place::Bytes << Fault::ReadOnlyFolder << 27 << QString() << QString();
    QTest::newRow("full disk") << stored << Place::Bytes << Fault::FullDisk << 27 << QString()
                               << QString();
}

void TstBadFiles::settingsFile() {
    QFETCH(QByteArray, content);
    QFETCH(Place, place);
    QFETCH(Fault, fault);
    QFETCH(int, openCount);
    QFETCH(QString, counterAfter);
    QFETCH(QString, helpAfter);
    QTemporaryDir settingsDir;
    // The settings sit in a folder of their own, apart from env's data folder, so faults there
    // touch no data file.
    const QString path = QDir(settingsDir.path()).filePath(QStringLiteral("Kazuna.ini"));
    QVERIFY(placeFile(path, place, content));
    const QByteArray before = place == Place::Folder ? QByteArray("<folder>") : content;
    env->writeFile(QStringLiteral("OldData.dat"), plainDraws(1, 6));
    // Permissions bind the rest of the row, so an unreadable file is unreadable even for root.
    std::optional<OrdinaryUser> user;
    if (place == Place::Unreadable)
        user.emplace();
    if (user && !user->ok())
        QSKIP("Running as root without the means to let file permissions bind.");

    // Held in optionals so they are built under the fault and torn down below in reverse order,
    // the store last, before the file is read back.
    std::optional<SettingsStore> settings;
    std::optional<ProgramContext> program;
    std::optional<ProgramStart> start;
    MainWindow* main = nullptr;
    bool written = false;
    withFault(fault, settingsDir.path(), [&] {
        settings.emplace(path);
        program.emplace(env->fakes.services(), *settings, ProgramContext::Config{env->dir()});
        start.emplace(*program);
        main = program->windows().main();
        // The start writes the settings just after its first picture.
        QSignalSpy spy(&*start, &ProgramStart::startWritten);
        main->show();
        // QSignalSpy::wait waits up to five seconds by default and returns whether the signal
        // came.
        written = spy.wait();
        main->hide();
    });
    QVERIFY(written);
    // The data stay where they are, whether or not the settings could be stored.
    QCOMPARE(program->config().installFolder, env->dir());
    QVERIFY(main);
    QCOMPARE(program->openCount(), openCount);
    // Windows that remember their options run on.
    auto* list = program->windows().get<PastDataWindow>();
    // Choosing an option may write the settings, so it too runs under the fault; the list must
    // still show its 43 columns.
    withFault(fault, settingsDir.path(),
              [&] { part<QRadioButton>(list, "Option1(1)")->setChecked(true); });
    QCOMPARE(part<QTableView>(list, "MSFlexGrid1")->model()->columnCount(), 43);
    verifyTitles();
    user.reset();
    // Start, program, then store are dropped, so whatever they write is done before the checks.
    start.reset();
    program.reset();
    settings.reset();

    // Empty counterAfter: the file must keep every byte; otherwise a fresh store reads back what
    // the start wrote.
    if (counterAfter.isEmpty()) {
        QCOMPARE(contentAt(path), before);
    } else {
        SettingsStore again(path);
        QCOMPARE(again.read(SettingsStore::Settings, QStringLiteral("TnuocNepo")), counterAfter);
        QCOMPARE(again.read(SettingsStore::Settings, QStringLiteral("URLHelp")), helpAfter);
    }
    // No temporary file may remain beside the settings file.
    QCOMPARE(strayEntries(settingsDir.path(), {"Kazuna.ini"}), QStringList());
}

// QTEST_MAIN here builds a QApplication, which the windows need.
QTEST_MAIN(TstBadFiles)
#include "tst_badfiles.moc"
