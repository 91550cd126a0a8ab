/*
 * Tests the shared record-file code: the leading-number rule that rewrites a field as it will be
 * saved, and two display helpers. It covers the two text readers: parseRecords lets a record run
 * across line ends, while parseLines requires each line to be one complete record of numbers. It
 * also covers byte decoding, writing, and read and write failures. Two randomized tests compare
 * fast paths against reference readings: plain-digit lines against a reader built only on
 * FieldReader, and readPlainRecords on raw bytes against both scanRecords and scanLines. Fixed
 * seeds make each run produce the same random texts.
 */
#include "core/common/fieldreader.h"
#include "core/common/recordfile.h"
#include "core/common/textrules.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;

class TstCommon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leadingNumber_data();
    void leadingNumber();
    void displayRules();
    void parse_data();
    void parse();
    void lines_data();
    void lines();
    void plainLinesReadByTheFieldRules();
    void plainBytesReadAsTheRecordRules();
    void decode_data();
    void decode();
    void writeIsPlainDecimalWithCrLf();
    void readFailures();
    void failedWriteKeepsOldFile();
};

// The rows trace fieldAsWritten: blanks anywhere are dropped, a leading plus is dropped, text
// after the number is ignored, no number gives 0, and a fraction loses its trailing zeros ("3.50"
// becomes "3.5", "4.0" becomes "4"). Full-width digits give 0 here.
void TstCommon::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "12"
                           << "12";
    QTest::newRow("leading zeros") << "007"
                                   << "7";
    QTest::newRow("blanks anywhere") << " 1 2 "
                                     << "12";
    QTest::newRow("sign") << "-5"
                          << "-5";
    QTest::newRow("plus") << "+5"
                          << "5";
    QTest::newRow("fraction") << "3.50"
                              << "3.5";
    QTest::newRow("whole with point") << "4.0"
                                      << "4";
    QTest::newRow("trailing text") << "12abc"
                                   << "12";
    QTest::newRow("no number") << "abc"
                               << "0";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("full-width is not a number") << "１２"
                                                << "0";
    QTest::newRow("beyond 16 bits") << "70000"
                                    << "70000";
    // More digits than a double holds: the nearest double, written with all its digits.
    QTest::newRow("beyond 64 bits") << "123456789012345678901234567890"
                                    << "123456789012345677877719597056";
    // A negative value that rounds away and "-0" both give "0", never "-0".
    QTest::newRow("tiny negative fraction") << "-0.0000001"
                                            << "0";
    QTest::newRow("blank after the sign") << "- 5"
                                          << "-5";
    QTest::newRow("blank in the fraction") << "1. 5"
                                           << "1.5";
    QTest::newRow("minus zero") << "-0"
                                << "0";
    // Sixteen digits come back exactly, unlike the thirty-digit row, which changes.
    QTest::newRow("sixteen digits") << "1234567890123456"
                                    << "1234567890123456";
}

void TstCommon::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(fieldAsWritten(text), written);
    // Every rewrite of a file writes the same value again.
    QCOMPARE(fieldAsWritten(written), written);
}

// twoDigit pads 1 to 9 with a leading zero but returns the text "0" unchanged. toHalfWidth maps
// full-width digits, letters and punctuation to their ASCII forms and leaves other characters as
// they are.
void TstCommon::displayRules() {
    QCOMPARE(twoDigit(1), QStringLiteral("01"));
    QCOMPARE(twoDigit(9), QStringLiteral("09"));
    QCOMPARE(twoDigit(10), QStringLiteral("10"));
    QCOMPARE(twoDigit(43), QStringLiteral("43"));
    QCOMPARE(twoDigit(QStringLiteral("5")), QStringLiteral("05"));
    QCOMPARE(twoDigit(QStringLiteral("0")), QStringLiteral("0"));
    QCOMPARE(toHalfWidth(QStringLiteral("１２３４５６７８９０")), QStringLiteral("1234567890"));
    QCOMPARE(toHalfWidth(QStringLiteral("ａＢ，－")), QStringLiteral("aB,-"));
    QCOMPARE(toHalfWidth(QStringLiteral("第１回")), QStringLiteral("第1回"));
}

// The rows for parseRecords show that a record collects fields across line ends until it has the
// given count, so "1,2\r\n3" becomes one record. Blank lines are skipped and a Ctrl-Z ends the
// text. A trailing comma closes an empty field. A last record that is short of fields, or that
// holds an unclosed quote, sets the status to Truncated, and only the complete records before it
// are returned.
void TstCommon::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("flat"); // every field of every complete record

    const int ok = int(ReadStatus::Ok), truncated = int(ReadStatus::Truncated);
    QTest::newRow("two lines") << "1,2,3\r\n4,5,6\r\n"
                               << 3 << ok << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("no final line end") << "1,2,3" << 3 << ok << QStringList{"1", "2", "3"};
    QTest::newRow("LF only") << "1,2,3\n4,5,6\n"
                             << 3 << ok << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("record split over two lines")
        << "1,2\r\n3\r\n4,5,6\r\n"
        << 3 << ok << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("quoted fields") << "\"12\",\"a,b\", \"3\"\r\n"
                                   << 3 << ok << QStringList{"12", "a,b", "3"};
    QTest::newRow("blanks before a field") << "  1,   2 ,\t3\r\n"
                                           << 3 << ok << QStringList{"1", "2", "3"};
    QTest::newRow("empty fields") << "1,,3\r\n" << 3 << ok << QStringList{"1", "", "3"};
    QTest::newRow("blank lines between records")
        << "1,2,3\r\n\r\n\r\n4,5,6\r\n\r\n"
        << 3 << ok << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("trailing comma closes an empty field")
        << "1,2,\r\n4,5,6\r\n"
        << 3 << ok << QStringList{"1", "2", "", "4", "5", "6"};
    QTest::newRow("Ctrl-Z ends the text")
        << "1,2,3\r\n\x1a" << 3 << ok << QStringList{"1", "2", "3"};
    QTest::newRow("empty file") << "" << 3 << ok << QStringList{};
    QTest::newRow("last record cut short") << "1,2,3\r\n4,5\r\n"
                                           << 3 << truncated << QStringList{"1", "2", "3"};
    QTest::newRow("unclosed quote") << "1,2,3\r\n4,\"5,6\r\n"
                                    << 3 << truncated << QStringList{"1", "2", "3"};
    QTest::newRow("unclosed quote in the last field of the last record")
        << "1,2,3\r\n4,5,\"6\r\n"
        << 3 << truncated << QStringList{"1", "2", "3"};
}

void TstCommon::parse() {
    QFETCH(QString, text);
    QFETCH(int, fields);
    QFETCH(int, status);
    QFETCH(QStringList, flat);
    const RecordRead read = parseRecords(text, fields);
    QCOMPARE(int(read.status), status);
    QStringList got;
    for (const Record& r : read.records) {
        // Each returned record must have exactly the requested number of fields; the fields are
        // then joined into one list to compare with the flat column.
        QCOMPARE(r.size(), fields);
        got += r;
    }
    QCOMPARE(got, flat);
}

// The purchase files: one line, one record; the first line that is not a record stops the read.
void TstCommon::lines_data() {
    // The rows for parseLines: damagedLine is the line of the first bad line, and only the records
    // before it are kept. A line with too few or too many fields, a field that is not a number, an
    // empty field, a quoted comma, or a stray Latin-1 byte each damage their line. An empty field
    // is accepted by parseRecords but damages the line here.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("damagedLine"); // 0 when all is well
    QTest::addColumn<QStringList>("flat");

    QTest::newRow("two lines") << "1,2,3\r\n4,5,6\r\n"
                               << 0 << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("no final line end, LF only")
        << "1,2,3\n4,5,6" << 0 << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("quotes, blanks, signs and fractions") << " \"1\" , -2 ,3.5\r\n"
                                                         << 0 << QStringList{"1", "-2", "3.5"};
    QTest::newRow("blank lines and Ctrl-Z")
        << "1,2,3\r\n\r\n  \r\n4,5,6\r\n\x1a" << 0 << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("a record never runs on to the next line") << "1,2\r\n3\r\n4,5,6\r\n"
                                                             << 1 << QStringList{};
    QTest::newRow("one field too many in the middle") << "1,2,3\r\n4,,5,6\r\n7,8,9\r\n"
                                                      << 2 << QStringList{"1", "2", "3"};
    QTest::newRow("last line cut short") << "1,2,3\r\n4,5" << 2 << QStringList{"1", "2", "3"};
    QTest::newRow("unclosed quote in a middle field") << "1,2,3\r\n4,\"5,6\r\n7,8,9\r\n"
                                                      << 2 << QStringList{"1", "2", "3"};
    QTest::newRow("unclosed quote in the last field of the last record")
        << "1,2,3\r\n4,5,\"6" << 2 << QStringList{"1", "2", "3"};
    QTest::newRow("quoted comma") << "1,\"2,3\"\r\n" << 1 << QStringList{};
    QTest::newRow("not a number") << "1,2,3\r\n4,5x,6\r\n" << 2 << QStringList{"1", "2", "3"};
    QTest::newRow("empty field") << "1,,3\r\n" << 1 << QStringList{};
    QTest::newRow("stray Latin-1 byte")
        << QString::fromLatin1("1,2,\xb3\r\n") << 1 << QStringList{};
}

void TstCommon::lines() {
    QFETCH(QString, text);
    QFETCH(int, damagedLine);
    QFETCH(QStringList, flat);
    // Each line must hold three fields.
    const RecordRead read = parseLines(text, 3);
    QCOMPARE(read.status, damagedLine == 0 ? ReadStatus::Ok : ReadStatus::Damaged);
    QCOMPARE(read.line, damagedLine);
    QStringList got;
    for (const Record& r : read.records)
        got += r;
    QCOMPARE(got, flat);
}

namespace {
// The records of `text` as the field reader alone reads them, each record handed on once the
// next is complete (a quote never closed drops the record holding it).
QPair<int, QStringList> byFieldRules(QStringView text, int fieldsPerRecord) {
    FieldReader reader(text);
    QStringList flat, record, pending;
    ReadStatus status = ReadStatus::Ok;
    QStringView field;
    while (!reader.atEnd()) {
        record.clear();
        // Fields are taken until the record is full or the reader has none left.
        while (record.size() < fieldsPerRecord && reader.next(field))
            record << field.toString();
        // A short record ends the reading with Truncated and is never added.
        if (record.size() < fieldsPerRecord) {
            status = ReadStatus::Truncated;
            break;
        }
        // Each complete record is held in pending and appended only when the next one completes,
        // so an unclosed quote found later can still drop it.
        flat += pending;
        pending = record;
    }
    // If the loop ended Ok, the record in pending is the one the unclosed quote reached, so it is
    // dropped. If the loop ended Truncated, the quote was in the short record already discarded,
    // so pending is kept. Worked case: "1,2,3\r\n4,5,\"6\r\n" with three fields yields only 1, 2,
    // 3.
    if (reader.sawUnclosedQuote()) {
        if (status == ReadStatus::Ok)
            pending.clear();
        status = ReadStatus::Truncated;
    }
    flat += pending;
    return {int(status), flat};
}
} // namespace

// Lines of plain digits take a shortcut through the reader; every text, plain lines mixed with
// any other, must read exactly as the field rules read it.
void TstCommon::plainLinesReadByTheFieldRules() {
    // The pieces mix plain-digit lines, fragments that split records across lines, CR and LF
    // variants, a blank, a quote, a letter, a Ctrl-Z, and a line with one field too many.
    const QStringList pieces = {"1,2,3\r\n", "4,5,6\n", "7,8\r\n", "9\r\n",      "10,11,12", "1",
                                "23",        ",",       "\r\n",    "\n",         "\r",       " ",
                                "\"",        "x",       "\x1a",    "1,2,3,4\r\n"};
    // The fixed seed makes a failing text reappear on the next run.
    QRandomGenerator random(20261213);
    for (int run = 0; run < 4000; ++run) {
        QString text;
        // Each text has up to eleven pieces, and a count of 0 gives an empty text.
        const int count = int(random.bounded(12));
        for (int i = 0; i < count; ++i)
            text += pieces[int(random.bounded(pieces.size()))];
        // Every text is read both as one-field records and as three-field records.
        for (const int fields : {1, 3}) {
            QStringList flat;
            const ReadStatus status =
                scanRecords(text, fields, [&](std::span<const QStringView> record) {
                    for (QStringView f : record)
                        flat << f.toString();
                });
            const auto expected = byFieldRules(text, fields);
            // On a mismatch, the message shows the field count and the text that failed.
            QVERIFY2(
                int(status) == expected.first && flat == expected.second,
                qPrintable(QStringLiteral("%1 fields: %2").arg(fields).arg(text.toHtmlEscaped())));
        }
    }
}

// The readers take the bytes of a file our saves wrote straight as numbers. That shortcut may
// only take bytes that both record readers read as exactly those numbers' texts, with nothing
// lost: it must refuse everything else and leave it to them.
void TstCommon::plainBytesReadAsTheRecordRules() {
    // Beside well-formed lines, the pieces include a leading zero, a lone zero, 18- and 19-digit
    // numbers that can run together past the qint64 range, a plus sign, a blank, a quote, a Ctrl-Z
    // and partial lines. The shortcut must either read each of these exactly as the record readers
    // do or refuse it.
    const QList<QByteArray> pieces = {"1,2,3\r\n",
                                      "40,5,600\n",
                                      "0,0,0\r\n",
                                      "7,8\r\n",
                                      "05",
                                      "0",
                                      "123456789012345678",
                                      "1234567890123456789",
                                      ",",
                                      "\r\n",
                                      "\n",
                                      "\r",
                                      " ",
                                      "+3",
                                      "\"",
                                      "\x1a",
                                      "1,2,3,4\r\n"};
    QRandomGenerator random(20261214);
    int taken = 0;
    for (int run = 0; run < 6000; ++run) {
        QByteArray bytes;
        const int count = int(random.bounded(10));
        for (int i = 0; i < count; ++i)
            bytes += pieces[int(random.bounded(pieces.size()))];
        // fromLatin1 turns each byte into one character, so the text holds the same characters in
        // the same places as the bytes.
        const QString text = QString::fromLatin1(bytes);
        for (const int fields : {1, 3}) {
            QStringList plain;
            // When readPlainRecords refuses the bytes, there is nothing to compare, and this field
            // count is skipped.
            if (!readPlainRecords(bytes, fields, [&](const qint64* values) {
                    for (int f = 0; f < fields; ++f)
                        plain << QString::number(values[f]);
                    return true;
                }))
                continue;
            ++taken;
            const QString shown = QStringLiteral("%1 fields: %2").arg(fields).arg(text);
            QStringList records;
            // Once the shortcut has taken the bytes, scanRecords must report Ok and give the same
            // decimal texts. A piece like "05" or "+3" therefore cannot be accepted as 5 or 3,
            // because the record readers keep its text.
            QCOMPARE(scanRecords(text, fields,
                                 [&](std::span<const QStringView> record) {
                                     for (QStringView f : record)
                                         records << f.toString();
                                 }),
                     ReadStatus::Ok);
            QVERIFY2(records == plain, qPrintable(shown));
            QStringList lines;
            // The same bytes must also read as Ok through scanLines, with the same texts.
            QCOMPARE(scanLines(text, fields,
                               [&](std::span<const QStringView> record) {
                                   for (QStringView f : record)
                                       lines << f.toString();
                               })
                         .status,
                     ReadStatus::Ok);
            QVERIFY2(lines == plain, qPrintable(shown));
        }
    }
    // The shortcut is taken often enough for the comparison to mean something.
    QVERIFY(taken > 500);
}

// What the bytes of a stored file read as.
void TstCommon::decode_data() {
    // The rows for decodeDataText show that a UTF-8 byte order mark is skipped and full-width
    // digits become ASCII. Bytes that are not valid UTF-8, including a cut-off character at the
    // end, are kept as Latin-1 characters. A control byte gives NotText with empty text. A line
    // longer than MaxLineLength gives TooLarge and reports that line's number, while a line of
    // exactly MaxLineLength is accepted.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    const int ok = int(ReadStatus::Ok);
    QTest::newRow("UTF-8 byte order mark skipped") << QByteArray("\xEF\xBB\xBF"
                                                                 "1,2\r\n")
                                                   << ok << QStringLiteral("1,2\r\n") << 0;
    QTest::newRow("full-width digits in UTF-8")
        << QByteArray("\xEF\xBC\x91\xEF\xBC\x99,2") << ok << QStringLiteral("19,2") << 0;
    QTest::newRow("other bytes kept for the reader to find")
        << QByteArray("1,\xB3") << ok << QString::fromLatin1("1,\xB3") << 0;
    // A dropped byte would make "2\xE3" the number 2.
    QTest::newRow("a character cut off at the end kept")
        << QByteArray("1,2\xE3") << ok << QString::fromLatin1("1,2\xE3") << 0;
    QTest::newRow("control bytes")
        << QByteArray("1,\x01") << int(ReadStatus::NotText) << QString() << 0;
    // The over-long digits form the third line, so the reported line is 3.
    QTest::newRow("a line far longer than any record")
        << QByteArray("1\r\n2\r\n") + QByteArray(MaxLineLength + 1, '3')
        << int(ReadStatus::TooLarge) << QString() << 3;
    QTest::newRow("the longest line allowed")
        << QByteArray(MaxLineLength, '3') << ok << QString(MaxLineLength, QLatin1Char('3')) << 0;
}

void TstCommon::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(int, line);
    const TextRead read = decodeDataText(bytes);
    QCOMPARE(int(read.status), status);
    QCOMPARE(read.text, text);
    QCOMPARE(read.line, line);
}

// writeRecords rewrites each field by the leading-number rule ("03" becomes 3, " 11" becomes 11,
// "x" and "" become 0, "1.50" becomes 1.5, "-0" becomes 0). It joins the fields with commas and
// ends each line with CR LF, and records may have different lengths. writeNumberRecords splits a
// flat list into rows of the given width and writes the qint64 maximum exactly.
void TstCommon::writeIsPlainDecimalWithCrLf() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QString error;
    QVERIFY(writeRecords(
        path, {{"66", "0", "03", " 11", "x"}, {"1.50", "-2", "", "7", "8"}, {"-0", "0", "-10"}},
        &error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("66,0,3,11,0\r\n1.5,-2,0,7,8\r\n0,0,-10\r\n"));
    f.close();

    // Six values at three per line give two lines.
    QVERIFY(writeNumberRecords(path, {1, 0, -7, 9223372036854775807, 43, 0}, 3, &error));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("1,0,-7\r\n9223372036854775807,43,0\r\n"));
}

// A missing path gives Missing and a directory gives Unreadable. A file with NUL and control bytes
// after one valid line gives NotText, even though its first line is a valid record.
void TstCommon::readFailures() {
    QTemporaryDir dir;
    QCOMPARE(readRecords(dir.filePath(QStringLiteral("none")), 3).status, ReadStatus::Missing);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(readRecords(dir.filePath(QStringLiteral("folder")), 3).status, ReadStatus::Unreadable);
    QFile bin(dir.filePath(QStringLiteral("bin")));
    QVERIFY(bin.open(QIODevice::WriteOnly));
    // The length is given explicitly because the literal holds a NUL, and a QByteArray built from
    // a plain char pointer would stop there at seven bytes.
    bin.write(QByteArray("1,2,3\r\n\x00\x01\x02", 10));
    bin.close();
    QCOMPARE(readRecords(bin.fileName(), 3).status, ReadStatus::NotText);
}

void TstCommon::failedWriteKeepsOldFile() {
    QTemporaryDir dir;
    // A folder standing where the file should go cannot be replaced.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    QString error;
    // The write fails and sets an error message, and the directory in the way is still a directory
    // afterwards.
    QVERIFY(!writeRecords(dir.filePath(QStringLiteral("taken")), {{"1"}}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
    // A path whose parent folders do not exist also makes the write fail.
    QVERIFY(!writeRecords(dir.filePath(QStringLiteral("no/such/folder/file")), {{"1"}}, &error));
}

QTEST_GUILESS_MAIN(TstCommon)
#include "tst_common.moc"
