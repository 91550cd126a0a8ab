/*
 * Tests DrawHistory, which loads the draw table from OldData.dat and the prize table from
 * HitData2.dat in one folder. It emits changed after each reload or successful change, and emits
 * drawsArrived with the first and last new draw numbers. A damaged draw file keeps the draws read
 * so far, but registration and merging are refused with its problem text. A failed write leaves
 * the file, the table and the signals unchanged, and refresh reads again only when a file changed
 * on disk. init and cleanup give each test a fresh temporary folder and history.
 */
#include "core/draws/drawentry.h"
#include "core/draws/drawhistory.h"
#include "filelines.h"
#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kazuna;

namespace {
QByteArray drawLines(int count, int from = 1) {
    return kazuna::test::plainDraws(from, from + count - 1);
}

// Every row i gets the same two lists; the tests only rely on field 4 of a row being "200000000".
QByteArray prizeLines(int count) {
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += kazuna::test::prizeLine(i, {1, 2, 30, 4000, 90000},
                                       {200000000, 10000000, 500000, 9000, 1000});
    return out;
}

// QStringList::value gives an empty string for a missing index, so a list shorter than seven
// leaves the remaining entry fields empty.
DrawRecord drawOf(int number, const QStringList& seven) {
    DrawEntry entry;
    for (int i = 0; i < 7; ++i)
        entry[i] = seven.value(i);
    return enteredDraw(number, entry);
}
} // namespace

class TstDrawHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void readsBothFilesOrNothing();
    void damagedFileKeepsItsDrawsAndRefusesWrites_data();
    void damagedFileKeepsItsDrawsAndRefusesWrites();
    void registersNextDrawAndCorrections();
    void failedRegistrationChangesNothing();
    void noDrawBeyondWhatTheFileHolds();
    void refreshReadsOnlyWhatChangedOnDisk();
    void mergeAppendsDrawsAndPrizesOnce();

private:
    void write(const QString& name, const QByteArray& bytes);
    QByteArray read(const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DrawHistory> m_history;
};

void TstDrawHistory::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_history = std::make_unique<DrawHistory>(m_dir->path());
}

// The history is released before the folder it was built on is removed.
void TstDrawHistory::cleanup() {
    m_history.reset();
    m_dir.reset();
}

void TstDrawHistory::write(const QString& name, const QByteArray& bytes) {
    QFile f(m_dir->filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray TstDrawHistory::read(const QString& name) const {
    QFile f(m_dir->filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reloading with no files still emits changed once and reports Missing without calling the file
// damaged. Once files exist, the history's table has exactly 12 slots, with none of the spare slot
// that readDrawFile adds.
void TstDrawHistory::readsBothFilesOrNothing() {
    QSignalSpy changed(m_history.get(), &DrawHistory::changed);
    m_history->reload();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_history->drawCount(), 0);
    QCOMPARE(m_history->drawStatus(), ReadStatus::Missing);
    QVERIFY(!m_history->drawFileDamaged());
    QVERIFY(m_history->drawProblem().isEmpty());
    QCOMPARE(m_history->prizes().count(), 0);

    write(QStringLiteral("OldData.dat"), drawLines(12));
    write(QStringLiteral("HitData2.dat"), prizeLines(10));
    m_history->reload();
    QCOMPARE(m_history->drawCount(), 12);
    QCOMPARE(m_history->table().slotCount(), 12);
    QCOMPARE(m_history->draw(12).main(1), 12 % 43 + 1);
    QCOMPARE(m_history->draw(12).bonus(), 8);
    QCOMPARE(m_history->prizes().count(), 10);
    QCOMPARE(m_history->prizes().field(10, 4), QStringLiteral("200000000"));
}

// A line cut short keeps the six complete draws before it. Non-text bytes make the whole file
// unreadable, so no draws are held.
void TstDrawHistory::damagedFileKeepsItsDrawsAndRefusesWrites_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("problem");
    QTest::newRow("cut short") << drawLines(6) + "7,0,1,2" << 6
                               << QStringLiteral("「OldData.dat」を正しく読み込めませんでした。\n"
                                                 "最後のデータが途中で切れています。");
    QTest::newRow("not text") << drawLines(3) + QByteArray("\x01\x02", 2) << 0
                              << QStringLiteral("「OldData.dat」を正しく読み込めませんでした。\n"
                                                "データファイルの形式ではありません。");
}

// The registration error is exactly the problem text, and a merge refusal adds one more line to
// it. Neither call changes the file, the count or the signals.
void TstDrawHistory::damagedFileKeepsItsDrawsAndRefusesWrites() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, held);
    QFETCH(QString, problem);
    write(QStringLiteral("OldData.dat"), bytes);
    m_history->reload();
    QCOMPARE(m_history->drawCount(), held);
    QVERIFY(m_history->drawFileDamaged());
    QCOMPARE(m_history->drawProblem(), problem);

    QSignalSpy changed(m_history.get(), &DrawHistory::changed);
    QString error;
    QVERIFY(!m_history->registerDraw(
        held + 1, drawOf(held + 1, {"1", "2", "3", "4", "5", "6", "7"}), &error));
    QCOMPARE(error, problem);
    const QList<ResultDraw> next =
        parseResults(QByteArray::number(held + 1) + ",0,1,2,3,4,5,6,7\r\n").draws;
    QCOMPARE(m_history->merge(next, false).refusal, problem + "\n直してから取り込んでください。");
    QCOMPARE(read(QStringLiteral("OldData.dat")), bytes);
    QCOMPARE(m_history->drawCount(), held);
    QCOMPARE(changed.size(), 0);
}

void TstDrawHistory::registersNextDrawAndCorrections() {
    write(QStringLiteral("OldData.dat"), drawLines(5));
    m_history->reload();
    QSignalSpy changed(m_history.get(), &DrawHistory::changed);
    QSignalSpy arrived(m_history.get(), &DrawHistory::drawsArrived);

    // Only a stored draw or the next one: a gap would leave a draw without numbers.
    QString error;
    QVERIFY(!m_history->registerDraw(7, drawOf(7, {"1", "2", "3", "4", "5", "6", "7"}), &error));
    QVERIFY(!m_history->registerDraw(0, drawOf(0, {"1", "2", "3", "4", "5", "6", "7"}), &error));
    QCOMPARE(changed.size(), 0);

    // Full-width and padded input is stored as plain values, so "１" and "02" reach the file as 1
    // and 2. drawsArrived reports the range 6 to 6.
    QVERIFY(m_history->registerDraw(6, drawOf(6, {"１", "02", "3", "4", "5", "6", "43"}), &error));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(arrived[0], (QVariantList{6, 6}));
    QCOMPARE(m_history->drawCount(), 6);
    QCOMPARE(read(QStringLiteral("OldData.dat")), drawLines(5) + "6,0,1,2,3,4,5,6,43\r\n");

    // A correction rewrites draw 2 in place inside the whole file, and the draws after it keep
    // their order.
    QVERIFY(m_history->registerDraw(2, drawOf(2, {"9", "8", "7", "6", "5", "4", "3"}), &error));
    QCOMPARE(changed.size(), 2);
    // A correction brings no draw in.
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(m_history->drawCount(), 6);
    QCOMPARE(read(QStringLiteral("OldData.dat")),
             drawLines(1) + "2,0,9,8,7,6,5,4,3\r\n" + drawLines(3, 3) + "6,0,1,2,3,4,5,6,43\r\n");
    // What it wrote it knows: nothing to read again.
    QVERIFY(!m_history->refresh());
}

// With the disk limited to 16 bytes, the rewrite fails. The error is set, draw 6 gets no slot, and
// the file keeps its five draws.
void TstDrawHistory::failedRegistrationChangesNothing() {
    write(QStringLiteral("OldData.dat"), drawLines(5));
    m_history->reload();
    QSignalSpy changed(m_history.get(), &DrawHistory::changed);
    QString error;
    {
        const FileSizeLimit fullDisk(16);
        QVERIFY(
            !m_history->registerDraw(6, drawOf(6, {"1", "2", "3", "4", "5", "6", "7"}), &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_history->drawCount(), 5);
    QVERIFY(!m_history->table().has(6));
    QCOMPARE(read(QStringLiteral("OldData.dat")), drawLines(5));
}

// A full file holds MaxDraws, that is 32767 draws. Draw 32768 is refused with the same message
// whether it comes through registerDraw or merge.
void TstDrawHistory::noDrawBeyondWhatTheFileHolds() {
    const QByteArray full = drawLines(MaxDraws);
    write(QStringLiteral("OldData.dat"), full);
    m_history->reload();
    QCOMPARE(m_history->drawCount(), 32767);
    QSignalSpy changed(m_history.get(), &DrawHistory::changed);
    QString error;
    QVERIFY(!m_history->registerDraw(32768, drawOf(32768, {"1", "2", "3", "4", "5", "6", "7"}),
                                     &error));
    QCOMPARE(error, QStringLiteral("登録できるのは第32767回までです。"));
    error.clear();
    ResultDraw beyond;
    beyond.draw = 32768;
    beyond.mains = {1, 2, 3, 4, 5, 6};
    beyond.bonus = 7;
    const ResultsMerge refused = m_history->merge({beyond}, false);
    QVERIFY(!refused.changed());
    QCOMPARE(refused.refusal, QStringLiteral("登録できるのは第32767回までです。"));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(read(QStringLiteral("OldData.dat")), full);
}

// The first refresh reads because nothing has been read yet, and the second finds nothing new. The
// five changed signals come from that first read, the new file, the same-size rewrite, the prize
// file and the removal.
void TstDrawHistory::refreshReadsOnlyWhatChangedOnDisk() {
    QSignalSpy changed(m_history.get(), &DrawHistory::changed);
    QVERIFY(m_history->refresh()); // never read yet
    QVERIFY(!m_history->refresh());
    QCOMPARE(changed.size(), 1);

    write(QStringLiteral("OldData.dat"), drawLines(5));
    QVERIFY(m_history->refresh());
    QCOMPARE(m_history->drawCount(), 5);
    // Same size, written again at once: still seen.
    write(QStringLiteral("OldData.dat"), drawLines(5).replace(",11,", ",12,"));
    QVERIFY(m_history->refresh());
    QCOMPARE(m_history->draw(5).main(2), 12);
    write(QStringLiteral("HitData2.dat"), prizeLines(2));
    QVERIFY(m_history->refresh());
    QCOMPARE(m_history->prizes().count(), 2);
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("OldData.dat"))));
    QVERIFY(m_history->refresh());
    QCOMPARE(m_history->drawCount(), 0);
    QCOMPARE(changed.size(), 5);
}

// Merging draws 4 and 5 gives firstAdded 4 and addedCount 2, one changed signal and drawsArrived
// with 4 and 5. These results carry no prizes, so HitData2.dat keeps its bytes.
void TstDrawHistory::mergeAppendsDrawsAndPrizesOnce() {
    write(QStringLiteral("OldData.dat"), drawLines(3));
    write(QStringLiteral("HitData2.dat"), prizeLines(2));
    m_history->reload();
    QSignalSpy changed(m_history.get(), &DrawHistory::changed);
    QSignalSpy arrived(m_history.get(), &DrawHistory::drawsArrived);

    const ResultsFile numbers = parseResults("4,0,1,2,3,4,5,6,7\r\n5,0,11,12,13,14,15,16,17\r\n");
    QVERIFY2(numbers.ok(), qPrintable(numbers.error));
    const ResultsMerge merged = m_history->merge(numbers.draws, false);
    QVERIFY(merged.ok());
    QCOMPARE(merged.firstAdded, 4);
    QCOMPARE(merged.addedCount, 2);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(arrived[0], (QVariantList{4, 5}));
    QCOMPARE(m_history->drawCount(), 5);
    QCOMPARE(m_history->draw(5).field(9), QStringLiteral("17"));
    QCOMPARE(read(QStringLiteral("OldData.dat")),
             drawLines(3) + "4,0,1,2,3,4,5,6,7\r\n5,0,11,12,13,14,15,16,17\r\n");
    QCOMPARE(read(QStringLiteral("HitData2.dat")), prizeLines(2));

    // Nothing new is no change.
    QVERIFY(!m_history->merge(numbers.draws, false).changed());
    QCOMPARE(changed.size(), 1);
}

QTEST_GUILESS_MAIN(TstDrawHistory)
#include "tst_drawhistory.moc"
