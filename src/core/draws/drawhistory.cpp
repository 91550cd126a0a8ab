#include "core/draws/drawhistory.h"

#include "core/common/safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <system_error>

namespace kazuna {

namespace {
std::atomic<quint64> versions{0};
} // namespace

DrawHistory::DrawHistory(QString folder, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_version(++versions) {}

void DrawHistory::announceChange() {
    m_version = ++versions;
    Q_EMIT changed();
}

QString DrawHistory::drawPath() const {
    return QDir(m_folder).filePath(DrawFileName);
}

QString DrawHistory::prizePath() const {
    return QDir(m_folder).filePath(PrizeFileName);
}

void DrawHistory::readDraws() {
    const QString path = drawPath();
    m_drawStamp = fileMetadata(path);
    DrawFileRead read = readDrawFile(path);
    m_drawStatus = read.status;
    m_drawDetail = read.detail;
    m_drawLine = read.line;
    m_drawCount = read.recordCount;
    m_table = std::move(read.table);
    // The reader leaves a spare slot after the draws; the history holds the draws only.
    m_table.resize(m_drawCount);
}

void DrawHistory::readPrizes() const {
    const QString path = prizePath();
    m_prizeStamp = fileMetadata(path);
    m_prizeStatus = m_prizes.load(path);
}

const PrizeTable& DrawHistory::prizes() const {
    if (!m_prizeStamp)
        readPrizes();
    return m_prizes;
}

ReadStatus DrawHistory::prizeStatus() const {
    if (!m_prizeStamp)
        readPrizes();
    return m_prizeStatus;
}

void DrawHistory::announceArrivals(int before) {
    if (before > 0 && m_drawCount > before)
        Q_EMIT drawsArrived(before + 1, m_drawCount);
}

void DrawHistory::reload() {
    const int before = countBefore();
    readDraws();
    m_prizeStamp.reset();
    m_prizes = PrizeTable();
    m_prizeSeen = fileMetadata(prizePath());
    announceChange();
    announceArrivals(before);
}

bool DrawHistory::refresh() {
    const int before = countBefore();
    bool read = false;
    if (!m_drawStamp || *m_drawStamp != fileMetadata(drawPath())) {
        readDraws();
        read = true;
    }
    // Prize amounts not read yet are read fresh when first asked for; a change to their file is
    // still news for whoever shows them.
    const FileStamp prizeNow = fileMetadata(prizePath());
    if (m_prizeStamp && *m_prizeStamp != prizeNow) {
        readPrizes();
        read = true;
    } else if (!m_prizeStamp && m_prizeSeen != prizeNow) {
        read = true;
    }
    m_prizeSeen = prizeNow;
    if (read) {
        announceChange();
        announceArrivals(before);
    }
    return read;
}

QString DrawHistory::problemText(const QString& file, ReadStatus status, const QString& detail,
                                 int line) {
    if (!isDamage(status))
        return {};
    return QStringLiteral("「%1」を正しく読み込めませんでした。\n%2")
        .arg(file, describeReadFailure(RecordRead{status, {}, detail, line}));
}

QString DrawHistory::drawProblem() const {
    return problemText(DrawFileName, m_drawStatus, m_drawDetail, m_drawLine);
}

QString DrawHistory::prizeProblem() const {
    const ReadStatus status = prizeStatus();
    return problemText(PrizeFileName, status, m_prizes.detail(), m_prizes.damagedLine());
}

bool DrawHistory::registerDraw(int number, const DrawRecord& record, QString* error) {
    if (drawFileDamaged()) {
        if (error)
            *error = drawProblem();
        return false;
    }
    if (number > MaxDraws) {
        if (error)
            *error = drawLimitText();
        return false;
    }
    if (number < 1 || number > m_drawCount + 1) {
        if (error)
            *error = QStringLiteral("第%1回は登録できません。").arg(number);
        return false;
    }
    // Something else wrote the file since it was read: its draws are not written over blindly.
    if (m_drawStamp && *m_drawStamp != fileMetadata(drawPath())) {
        readDraws();
        announceChange();
        if (error)
            *error = QStringLiteral("「%1」がほかで書き換えられていたため、登録しませんでした。\n"
                                    "ファイルを読み込み直しました。")
                         .arg(DrawFileName);
        return false;
    }
    const int before = m_drawCount;
    DrawTable next = m_table;
    const int count = std::max(m_drawCount, number);
    next.resize(count);
    next[number] = record;
    if (!writeDrawFile(drawPath(), next, count, error))
        return false;
    m_table = std::move(next);
    m_drawCount = count;
    m_drawStatus = ReadStatus::Ok;
    // Our own write is what the file now holds: it need not be read again.
    m_drawStamp = fileMetadata(drawPath());
    announceChange();
    announceArrivals(before);
    return true;
}

namespace {
// The bytes of a data file as they are now: empty for a missing file, nothing when it cannot be
// read whole.
std::optional<QByteArray> readBytes(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QByteArray();
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(MaxDataFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxDataFileBytes)
        return std::nullopt;
    return bytes;
}

// What the safe save compares a file with: nothing there, or these bytes.
FileStamp expectedStamp(const QString& path, const QByteArray& bytes) {
    return QFileInfo::exists(path) ? stampOf(path, bytes) : FileStamp{};
}
} // namespace

ResultsMerge DrawHistory::planMerge(const QList<ResultDraw>& incoming, bool replaceDiffering) {
    refresh();
    // The prize amounts are read here if the start left them unread: a merge is planned, and
    // refused, on both files as they are now read whole.
    const PrizeTable& storedPrizes = prizes();
    if (drawFileDamaged() || prizeFileDamaged()) {
        ResultsMerge m;
        m.storedDraws = m_drawCount;
        m.refusal = (drawFileDamaged() ? drawProblem() : prizeProblem()) +
                    QStringLiteral("\n直してから取り込んでください。");
        return m;
    }
    ResultsMerge m =
        kazuna::planMerge(m_table, m_drawCount, storedPrizes, incoming, replaceDiffering);
    if (m.refusal.isEmpty() && m.storedDraws + m.addedCount > MaxDraws) {
        m.refusal = drawLimitText();
        m.drawLines.clear();
        m.prizeLines.clear();
    }
    return m;
}

ResultsMerge DrawHistory::merge(const QList<ResultDraw>& incoming, bool replaceDiffering) {
    ResultsMerge m = planMerge(incoming, replaceDiffering);
    if (!m.refusal.isEmpty() || !m.changed())
        return m;
    const QString paths[] = {drawPath(), prizePath()};
    const std::optional<QByteArray> bytes[] = {readBytes(paths[0]), readBytes(paths[1])};
    const std::map<int, QByteArray>* lines[] = {&m.drawLines, &m.prizeLines};
    const int fields[] = {DrawRecord::FieldCount, PrizeTable::FieldCount};
    // The bytes edited must be the ones the plan was made from: the files as they were read.
    const std::optional<FileStamp>* readAs[] = {&m_drawStamp, &m_prizeStamp};
    bool asRead = true;
    std::vector<FileChange> changes;
    for (int i = 0; i < 2 && asRead; ++i) {
        if (!bytes[i] || !*readAs[i]) {
            asRead = false;
            break;
        }
        const FileStamp expected = expectedStamp(paths[i], *bytes[i]);
        if (!(*readAs[i])->sameMetadata(expected)) {
            asRead = false;
            break;
        }
        if (lines[i]->empty()) {
            // Unchanged, but part of the pair: it goes to the backup generation with the other.
            if (expected.exists)
                changes.push_back({paths[i], std::nullopt, expected, FileChange::Keep});
            continue;
        }
        const std::optional<QByteArray> edited = editRecordLines(*bytes[i], fields[i], *lines[i]);
        if (!edited) {
            asRead = false;
            break;
        }
        changes.push_back({paths[i], *edited, expected});
    }
    const SaveOutcome saved =
        asRead ? saveTogether(changes) : SaveOutcome{SaveResult::ChangedOnDisk, {}, {}, false, {}};
    if (saved.result == SaveResult::Failed) {
        // The save's own refusals (no backup, a read-only folder or file) are whole sentences
        // for the player; a system error gets the files named around it.
        if (saved.error.endsWith(u'。')) {
            m.saveError = saved.error;
            return m;
        }
        m.saveError =
            QStringLiteral("「%1」と「%2」に書き込めませんでした。ファイルは元のままです。")
                .arg(DrawFileName, PrizeFileName);
        if (!saved.error.isEmpty())
            m.saveError += QStringLiteral("（%1）").arg(saved.error);
        return m;
    }
    if (saved.result == SaveResult::ChangedOnDisk) {
        m.refusal = QStringLiteral("「%1」か「%2」がほかで書き換えられていたため、取り込みません"
                                   "でした。\nファイルを読み込み直しました。")
                        .arg(DrawFileName, PrizeFileName);
    }
    // What is on disk now is read back: the tables hold exactly what the files say.
    readDraws();
    readPrizes();
    announceChange();
    if (saved.result == SaveResult::Saved && m.addedCount > 0 && m.storedDraws > 0)
        Q_EMIT drawsArrived(m.firstAdded, m.firstAdded + m.addedCount - 1);
    return m;
}

ImportOutcome DrawHistory::importDrawFile() {
    const ImportOutcome outcome = kazuna::importDrawFile(m_folder);
    refresh();
    return outcome;
}

int DrawHistory::installShippedHistory(const QString& folder, const QString& shareFolder) {
    const QDir target(folder);
    if (shareFolder.isEmpty() || target.exists(DrawFileName) || target.exists(PrizeFileName) ||
        target.exists(DrawImportFileName))
        return 0;
    DrawHistory shipped(QDir(shareFolder).filePath(QStringLiteral("history")));
    shipped.reload();
    if (shipped.drawStatus() != ReadStatus::Ok || shipped.prizeFileDamaged() ||
        shipped.drawCount() == 0)
        return 0;
    std::vector<FileChange> changes;
    for (const QString& name : {DrawFileName, PrizeFileName}) {
        const QString source = QDir(shipped.folder()).filePath(name);
        if (!QFileInfo::exists(source))
            continue;
        const std::optional<QByteArray> bytes = readBytes(source);
        if (!bytes)
            return 0;
        // Expected absent: a file that appeared meanwhile is not written over.
        changes.push_back({target.filePath(name), *bytes, FileStamp{}});
    }
    return saveTogether(changes).result == SaveResult::Saved ? shipped.drawCount() : 0;
}

} // namespace kazuna
