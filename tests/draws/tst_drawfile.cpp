/*
 * Tests reading, writing and importing the draw file, plus the card import. readDrawFile gives a
 * status, a record count and a table with one blank slot after the last draw. writeDrawFile
 * rewrites the whole file, with each field in its written form and CRLF line ends, and when the
 * disk fills it keeps the old file and leaves no extra files. importDrawFile and importCardFile
 * take an import file from a folder. On success they replace the target file and delete the import
 * file. On failure they return a reason and touch neither file. The local helpers write and read
 * raw bytes so that checks compare exact file contents.
 */
#include "core/common/textrules.h"
#include "core/draws/drawtable.h"
#include "core/purchases/purchasefiles.h"
#include "filelines.h"
#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;

namespace {
// Gives count consecutive draws starting at from, since plainDraws takes an inclusive last draw.
// For example, drawLines(2, 5) gives draws 5 and 6.
QByteArray drawLines(int count, int from = 1) {
    return kazuna::test::plainDraws(from, from + count - 1);
}

// A failed QVERIFY here returns only from this helper; the failure is recorded and the calling
// test keeps running until a later compare.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing or unopenable file reads as empty bytes, so an absent file compares equal to
// QByteArray().
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstDrawFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsWholeFileWithSpareSlot();
    void writeRoundTripsAndRewritesWholeFile();
    void fieldsKeepTheirText_data();
    void fieldsKeepTheirText();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void import_data();
    void import();
    void failedImportChangesNothing_data();
    void failedImportChangesNothing();
    void importWithoutFileDoesNothing();
    void cardImportReplacesCardsOnly();
    void realHistoryRoundTrips();
};

// 66 records give 67 slots: slot 66 holds the last draw and slot 67 is the blank spare, with empty
// fields. A path that does not exist reads as Missing, not as an error.
void TstDrawFile::readsWholeFileWithSpareSlot() {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(DrawFileName);
    write(path, drawLines(66));
    const DrawFileRead r = readDrawFile(path);
    QCOMPARE(r.status, ReadStatus::Ok);
    QCOMPARE(r.recordCount, 66);
    QCOMPARE(r.table.slotCount(), 67);
    QCOMPARE(r.table[66].field(1), QStringLiteral("66"));
    QCOMPARE(r.table[66].main(1), 66 % 43 + 1);
    QCOMPARE(r.table[66].bonus(), 8);
    QVERIFY(r.table[67].field(1).isEmpty());

    QCOMPARE(readDrawFile(QDir(dir.path()).filePath(QStringLiteral("none"))).status,
             ReadStatus::Missing);
}

void TstDrawFile::writeRoundTripsAndRewritesWholeFile() {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(DrawFileName);
    write(path, drawLines(10));
    DrawFileRead r = readDrawFile(path);
    // Replace draw 10 with an entry typed with padding; the auxiliary value becomes 0.
    r.table[10].setFields({"10", "0", "03", "11", "19", "25", "37", "41", "08"});
    // Grows the table to hold slot 11 for a new draw. The write is told to cover 11 records, so
    // slot 11 is written, and the padded "03" and "08" of draw 10 come out as 3 and 8.
    r.table.resize(12);
    r.table[11].setFields({"11", "0", "1", "2", "3", "4", "5", "6", "7"});
    QVERIFY(writeDrawFile(path, r.table, 11));
    const QByteArray expected = drawLines(9) + "10,0,3,11,19,25,37,41,8\r\n11,0,1,2,3,4,5,6,7\r\n";
    QCOMPARE(read(path), expected);
}

// A draw keeps each field's text as the file holds it (the check and the statistics go by the
// text: "05" is not 5 there), however the rest of the file is written; a save writes every
// field as its plain value.
void TstDrawFile::fieldsKeepTheirText_data() {
    QTest::addColumn<QByteArray>("line"); // the third draw, after two plain ones
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("plain") << QByteArray("3,0,1,2,3,4,5,6,7\r\n")
                           << QStringList{"3", "0", "1", "2", "3", "4", "5", "6", "7"};
    QTest::newRow("no line end") << QByteArray("3,0,1,2,3,4,5,6,43")
                                 << QStringList{"3", "0", "1", "2", "3", "4", "5", "6", "43"};
    QTest::newRow("padded") << QByteArray("03,00,05,12,19,25,37,41,08\r\n")
                            << QStringList{"03", "00", "05", "12", "19", "25", "37", "41", "08"};
    // Blanks around a field are dropped (" 0" reads as "0"), but signs and decimal points stay in
    // the text.
    QTest::newRow("blanks, signs, points")
        << QByteArray("3, 0,+1,2 ,3.0,-4,5,6,7\n")
        << QStringList{"3", "0", "+1", "2", "3.0", "-4", "5", "6", "7"};
    // Values too wide for 16 bits, in both the auxiliary field and the last number, are still held
    // as their full text.
    QTest::newRow("beyond 16 bits")
        << QByteArray("3,70000,1,2,3,4,5,6,1234567890123456789\r\n")
        << QStringList{"3", "70000", "1", "2", "3", "4", "5", "6", "1234567890123456789"};
}

// The row's line follows two plain draws. Draw 2 must come out exactly as written, draw 3 must
// keep its fields' text, and the saved file must show each field through fieldAsWritten.
void TstDrawFile::fieldsKeepTheirText() {
    QFETCH(QByteArray, line);
    QFETCH(QStringList, fields);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(DrawFileName);
    write(path, drawLines(2) + line);
    const DrawFileRead r = readDrawFile(path);
    QCOMPARE(r.status, ReadStatus::Ok);
    QCOMPARE(r.recordCount, 3);
    QCOMPARE(r.table[2].toRecord().join(','), QString::fromLatin1(drawLines(1, 2).trimmed()));
    QCOMPARE(r.table[3].toRecord(), fields);
    // For number use, main(1) is the leading integer of the field's text, so "05" counts as 5
    // while its text stays "05".
    QCOMPARE(r.table[3].main(1), int(leadingInteger(fields[2])));

    QVERIFY(writeDrawFile(path, r.table, 3));
    QStringList written;
    for (const QString& f : fields)
        written << fieldAsWritten(f);
    QCOMPARE(read(path), drawLines(2) + written.join(',').toLatin1() + "\r\n");
}

// One row fits inside the write buffer. The other, with 2200 draws, is larger than it, so the
// failure comes during the write and not only at the final flush.
void TstDrawFile::failedWriteKeepsOldFile_data() {
    QTest::addColumn<int>("draws");
    QTest::newRow("buffered") << 66;
    QTest::newRow("larger than the write buffer") << 2200;
}

void TstDrawFile::failedWriteKeepsOldFile() {
    QFETCH(int, draws);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(DrawFileName);
    write(path, drawLines(3));
    const QString longer = QDir(dir.path()).filePath(QStringLiteral("source.dat"));
    write(longer, drawLines(draws));
    const DrawFileRead r = readDrawFile(longer);
    bool written = true;
    QString error;
    {
        // The disk takes only part of the new file.
        FileSizeLimit limit(200);
        // The size limit lives only in this block, so the checks below read files without it.
        written = writeDrawFile(path, r.table, draws, &error);
    }
    QVERIFY(!written);
    QCOMPARE(read(path), drawLines(3));
    // Only the original file and the source remain, so a failed write leaves no partial or
    // temporary file in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"OldData.dat", "source.dat"}));
}

// Quotes around fields are removed. Non-numeric fields become 0 and are counted. A record's fields
// may run on across a line end, so "1,0,2,3,4" and "5,6,7,8" form one draw. A shorter import
// replaces the existing 100 draws instead of merging with them.
void TstDrawFile::import_data() {
    QTest::addColumn<QByteArray>("importFile");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("quoted fields")
        << QByteArray("\"1\",\"0\",\"12\",\"3\",\"5\",\"7\",\"9\",\"11\",\"13\"\r\n")
        << QByteArray("1,0,12,3,5,7,9,11,13\r\n");
    QTest::newRow("non-numeric field is 0")
        << QByteArray("1,x,2,3,4,5,6,7,abc\r\n") << QByteArray("1,0,2,3,4,5,6,7,0\r\n");
    QTest::newRow("record split over two lines")
        << QByteArray("1,0,2,3,4\r\n5,6,7,8\r\n2,0,1,2,3,4,5,6,7\r\n")
        << QByteArray("1,0,2,3,4,5,6,7,8\r\n2,0,1,2,3,4,5,6,7\r\n");
    QTest::newRow("replaces a longer history") << drawLines(3) << drawLines(3);
    QTest::newRow("BOM and full-width digits") << QByteArray("\xEF\xBB\xBF"
                                                             "1,0,\xEF\xBC\x92"
                                                             ",3,4,5,6,7,8\r\n")
                                               << QByteArray("1,0,2,3,4,5,6,7,8\r\n");
}

void TstDrawFile::import() {
    QFETCH(QByteArray, importFile);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QDir d(dir.path());
    write(d.filePath(DrawFileName), drawLines(100));
    write(d.filePath(DrawImportFileName), importFile);
    const ImportOutcome outcome = importDrawFile(dir.path());
    QCOMPARE(outcome.kind, ImportOutcome::Imported);
    QCOMPARE(read(d.filePath(DrawFileName)), expected);
    // zeroFields counts the fields replaced by 0: 2 in the "non-numeric field is 0" row ("x" and
    // "abc"), and none in the other rows.
    QCOMPARE(outcome.zeroFields,
             QTest::currentDataTag() == QByteArray("non-numeric field is 0") ? 2 : 0);
    // A successful import consumes its import file.
    QVERIFY(!QFile::exists(d.filePath(DrawImportFileName)));
}

// Each row's reason only needs to appear somewhere inside the failure message.
void TstDrawFile::failedImportChangesNothing_data() {
    QTest::addColumn<QByteArray>("importFile");
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated mid-record")
        << drawLines(5) + "6,0,1,2" << false << QStringLiteral("途中で切れています");
    QTest::newRow("unclosed quote") << drawLines(5) + "6,0,\"1,2,3,4,5,6,7\r\n"
                                    << false << QStringLiteral("途中で切れています");
    QTest::newRow("binary garbage") << QByteArray("\x00\x13\x88garbage\x01", 12) << false
                                    << QStringLiteral("形式ではありません");
    QTest::newRow("empty") << QByteArray() << false << QStringLiteral("１件もありません");
    QTest::newRow("only blank lines")
        << QByteArray("\r\n\r\n  \r\n") << false << QStringLiteral("１件もありません");
    // A folder named like the import file exists but cannot be read, which is different from there
    // being no import file.
    QTest::newRow("unreadable (a folder)")
        << QByteArray() << true << QStringLiteral("読み込めません");
    // A wrong layout is refused as a whole, naming the first line that shows it.
    QTest::newRow("draws not starting at 1")
        << QByteArray("5,0,1,2,3,4,5,6,7\n") << false << QStringLiteral("1行目：第1回のデータ");
    QTest::newRow("a draw missing")
        << drawLines(3) + drawLines(2, 5) << false << QStringLiteral("4行目：第4回のデータ");
    QTest::newRow("lines of 8 fields")
        << QByteArray("1,0,2,3,4,5,6,7\r\n2,0,2,3,4,5,6,7\r\n3,0,2,3,4,5,6,7\r\n") << false
        << QStringLiteral("2行目：");
    QTest::newRow("semicolons") << QByteArray("1;0;2;8,10,13,27,30,39\r\n2;0;1;9,16,20,21,43,5\r\n")
                                << false
                                << QStringLiteral("1行目：「1;0;2;8」は数字ではありません。");
    QTest::newRow("number out of range")
        << drawLines(2) + "3,0,1,2,3,4,5,6,44\r\n"
        << false << QStringLiteral("3行目：44は1～43の数字ではありません。");
    QTest::newRow("zero as a number")
        << QByteArray("1,0,0,2,3,4,5,6,7\r\n") << false << QStringLiteral("0は1～43");
    // 32768 draws is one more than MaxDraws, which tst_drawhistory shows to be 32767.
    QTest::newRow("more draws than the program holds")
        << drawLines(32768) << false << QStringLiteral("多すぎます");
    // 20000 digits with no line end make up a single over-long first line.
    QTest::newRow("line far too long")
        << QByteArray(20000, '1') << false << QStringLiteral("1行目が長すぎます");
}

// Whatever the failure, the 100-draw history stays byte for byte and the import file, or the
// folder, is still there. QFileInfo::exists is used here because it also finds the folder.
void TstDrawFile::failedImportChangesNothing() {
    QFETCH(QByteArray, importFile);
    QFETCH(bool, asFolder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QByteArray history = drawLines(100);
    write(d.filePath(DrawFileName), history);
    if (asFolder)
        QVERIFY(d.mkdir(DrawImportFileName));
    else
        write(d.filePath(DrawImportFileName), importFile);

    const ImportOutcome outcome = importDrawFile(dir.path());
    QCOMPARE(outcome.kind, ImportOutcome::Failed);
    QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
    QCOMPARE(read(d.filePath(DrawFileName)), history);
    QVERIFY(QFileInfo::exists(d.filePath(DrawImportFileName)));
}

// With no import file the result is NoImportFile and the draw file is left as it was.
void TstDrawFile::importWithoutFileDoesNothing() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    write(d.filePath(DrawFileName), drawLines(3));
    QCOMPARE(importDrawFile(dir.path()).kind, ImportOutcome::NoImportFile);
    QCOMPARE(read(d.filePath(DrawFileName)), drawLines(3));

    // With no draw file at all, an import creates one.
    QTemporaryDir empty;
    write(QDir(empty.path()).filePath(DrawImportFileName), drawLines(2));
    QCOMPARE(importDrawFile(empty.path()).kind, ImportOutcome::Imported);
    QCOMPARE(read(QDir(empty.path()).filePath(DrawFileName)), drawLines(2));
}

void TstDrawFile::cardImportReplacesCardsOnly() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    // One card record: 11 given values followed by 27 zeros, 38 fields in all. The existing card
    // file holds it three times.
    QByteArray card = "1,2,98,7,21,3,11,15,22,37,41";
    for (int i = 0; i < 27; ++i)
        card += ",0";
    card += "\r\n";
    write(d.filePath(CardFileName), card + card + card);
    const QByteArray results = "1,1,1,6,0,0,0,0,0,0,0,0,0,0,0\r\n";
    write(d.filePath(ResultFileName), results);
    // Wraps the whole record, without its CRLF, in a single pair of quotes, so it reads as one
    // field.
    write(d.filePath(CardImportFileName), "\"" + card.left(card.size() - 2) + "\"\r\n");

    // The whole line was one quoted field: 37 fields are missing, so nothing happens.
    QCOMPARE(importCardFile(dir.path()).kind, ImportOutcome::Failed);
    QCOMPARE(read(d.filePath(CardFileName)), card + card + card);

    write(d.filePath(CardImportFileName), card);
    // A valid import replaces all three cards with the one imported, and leaves the result file
    // untouched.
    QCOMPARE(importCardFile(dir.path()).kind, ImportOutcome::Imported);
    QCOMPARE(read(d.filePath(CardFileName)), card);
    QCOMPARE(read(d.filePath(ResultFileName)), results);
    QVERIFY(!QFile::exists(d.filePath(CardImportFileName)));
}

// Reading the real history and writing it back must give identical bytes, so the write format
// matches the existing file. Draw numbers must run 1 to 2130 in their slots.
void TstDrawFile::realHistoryRoundTrips() {
    const QString shared = qEnvironmentVariable("KAZUNA_SHARED_DATA");
    const QString source = QDir(shared).filePath(DrawFileName);
    if (shared.isEmpty() || !QFile::exists(source))
        QSKIP("The real draw history (shared/data/OldData.dat) is not beside the project.");
    const DrawFileRead r = readDrawFile(source);
    QCOMPARE(r.status, ReadStatus::Ok);
    QCOMPARE(r.recordCount, 2130);
    for (int i = 1; i <= r.recordCount; ++i)
        QCOMPARE(r.table[i].number(1), i);
    QTemporaryDir dir;
    const QString copy = QDir(dir.path()).filePath(DrawFileName);
    QVERIFY(writeDrawFile(copy, r.table, r.recordCount));
    QCOMPARE(read(copy), read(source));
}

QTEST_GUILESS_MAIN(TstDrawFile)
#include "tst_drawfile.moc"
