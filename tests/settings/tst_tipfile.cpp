/*
 * Checks the tip reader in three layers: decodeTipText turns raw bytes into text whatever encoding
 * the file was saved in, splitTipLines cuts that text into one tip per line, and readTipFile ties
 * both to a path. readTipFile returns no value for a missing or unreadable path, and an empty list
 * for a file that exists but is empty. A last case holds the shipped tips file to the form the
 * reader expects: UTF-8, CR LF line ends, and short, non-blank lines.
 */
#include "core/settings/tipfile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;

class TstTipFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void splitLines_data();
    void splitLines();
    void missingOrUnreadable();
    void shippedTipsRead();
};

void TstTipFile::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // needsShiftJis marks the rows whose decoding depends on a converter that a Qt build may lack;
    // decode() skips only those rows.
    QTest::addColumn<bool>("needsShiftJis");
    // One string holds characters outside ASCII, so every encoding row must give back exactly the
    // same non-ASCII text.
    const QString japanese = QStringLiteral("ロト６はﾜﾝﾎﾟｲﾝﾄ①～");
    QTest::newRow("ascii") << QByteArray("Loto 6\r\n") << QStringLiteral("Loto 6\r\n") << false;
    QTest::newRow("utf-8") << japanese.toUtf8() << japanese << false;
    // The byte order mark must be dropped: the decoded text equals the string without it.
    QTest::newRow("utf-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF") + japanese.toUtf8() << japanese << false;
    // WriteBom makes the encoder put the byte order mark first, so this row checks that a UTF-16
    // file is recognised by its mark.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("utf-16 with byte order mark")
        << QByteArray(utf16.encode(japanese)) << japanese << false;
    // As a Japanese Windows editor saves it (code page 932: circled digits, full-width tilde).
    QTest::newRow("shift_jis") << QByteArray::fromHex("838d8367825582cddcddcedfb2ddc487408160")
                               << japanese << true;
}

void TstTipFile::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, needsShiftJis);
    // A missing converter skips the row instead of failing it, so the other rows still run on any
    // build.
    if (needsShiftJis && !canDecodeShiftJis())
        QSKIP("this Qt has no Shift_JIS converter");
    QCOMPARE(decodeTipText(bytes), text);
}

void TstTipFile::splitLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // A null string gives an empty list, not a list holding one empty tip.
    QTest::newRow("empty file") << QString() << QStringList();
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\nc\r\n") << abc;
    QTest::newRow("no end after last") << QStringLiteral("a\r\nb\r\nc") << abc;
    QTest::newRow("LF only") << QStringLiteral("a\nb\nc\n") << abc;
    QTest::newRow("lone CR") << QStringLiteral("a\rb\rc") << abc;
    QTest::newRow("empty line is a tip")
        << QStringLiteral("a\r\n\r\nc\r\n") << QStringList{"a", "", "c"};
    // Only the line end closes a line: "a\r\n\r\n" gives "a" and one empty tip, with no third
    // entry after the final CR LF.
    QTest::newRow("trailing empty line") << QStringLiteral("a\r\n\r\n") << QStringList{"a", ""};
    // By the same rule, a lone CR LF is one empty tip.
    QTest::newRow("only a line end") << QStringLiteral("\r\n") << QStringList{""};
    QTest::newRow("blanks kept") << QStringLiteral(" a \r\n") << QStringList{" a "};
}

void TstTipFile::splitLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(splitTipLines(text), lines);
}

void TstTipFile::missingOrUnreadable() {
    QTemporaryDir dir;
    // A null path, an absent file and a folder all give no value at all.
    QVERIFY(!readTipFile(QString()));
    QVERIFY(!readTipFile(QDir(dir.path()).filePath(QStringLiteral("tipofday.txt"))));
    QVERIFY(!readTipFile(dir.path())); // a folder is no file
    QFile empty(QDir(dir.path()).filePath(QStringLiteral("empty.txt")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A file with no bytes reads successfully as an empty list, so callers can tell "no tips" from
    // "no file".
    const std::optional<QStringList> none = readTipFile(empty.fileName());
    QVERIFY(none);
    QVERIFY(none->isEmpty());
}

void TstTipFile::shippedTipsRead() {
    // KAZUNA_SHIPPED_TIPS is a macro that expands to the path of the tips file, so the test reads
    // the very file that ships.
    QFile file(QStringLiteral(KAZUNA_SHIPPED_TIPS));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A stateless decoder over the whole file makes hasError report any invalid UTF-8 sequence
    // anywhere in it.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    utf8.decode(bytes);
    QVERIFY2(!utf8.hasError(), "the shipped tips are not UTF-8");
    // The file must end with CR LF and, once every CR LF is removed, hold no bare LF, so every
    // line ends CR LF.
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(!QByteArray(bytes).replace("\r\n", "").contains('\n'));
    const std::optional<QStringList> tips = readTipFile(file.fileName());
    QVERIFY(tips);
    // At least 12 tips, each with visible text and at most 80 characters; qPrintable(tip) prints
    // the tip that fails.
    QVERIFY(tips->size() >= 12);
    for (const QString& tip : *tips)
        QVERIFY2(!tip.trimmed().isEmpty() && tip.size() <= 80, qPrintable(tip));
}

QTEST_GUILESS_MAIN(TstTipFile)
#include "tst_tipfile.moc"
