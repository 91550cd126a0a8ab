#include "core/draws/drawhistory.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace kazuna {

DrawHistory::DrawHistory(QString folder, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)) {}

QString DrawHistory::drawPath() const {
    return QDir(m_folder).filePath(DrawFileName);
}

QString DrawHistory::prizePath() const {
    return QDir(m_folder).filePath(PrizeFileName);
}

DrawHistory::Stamp DrawHistory::stampOf(const QString& path) {
    // Nanoseconds rather than QFileInfo's milliseconds: a file rewritten twice within one
    // millisecond with the same size would otherwise pass for unchanged. A folder or other
    // non-file in the file's place counts as there, so it is read (and reported) too.
    namespace fs = std::filesystem;
    const fs::path p(QFile::encodeName(path).toStdString());
    std::error_code error;
    Stamp s;
    const fs::file_status status = fs::status(p, error);
    if (error || !fs::exists(status))
        return s;
    s.exists = true;
    s.regular = fs::is_regular_file(status);
    if (s.regular) {
        const auto size = fs::file_size(p, error);
        s.size = error ? -1 : static_cast<qint64>(size);
    }
    const auto time = fs::last_write_time(p, error);
    if (!error)
        s.modified = static_cast<qint64>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
    return s;
}

void DrawHistory::readDraws() {
    const QString path = drawPath();
    m_drawStamp = stampOf(path);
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
    m_prizeStamp = stampOf(path);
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

void DrawHistory::reload() {
    readDraws();
    m_prizeStamp.reset();
    m_prizes = PrizeTable();
    m_prizeSeen = stampOf(prizePath());
    Q_EMIT changed();
}

bool DrawHistory::refresh() {
    bool read = false;
    if (!m_drawStamp || *m_drawStamp != stampOf(drawPath())) {
        readDraws();
        read = true;
    }
    // Prize amounts not read yet are read fresh when first asked for; a change to their file is
    // still news for whoever shows them.
    const Stamp prizeNow = stampOf(prizePath());
    if (m_prizeStamp && *m_prizeStamp != prizeNow) {
        readPrizes();
        read = true;
    } else if (!m_prizeStamp && m_prizeSeen != prizeNow) {
        read = true;
    }
    m_prizeSeen = prizeNow;
    if (read)
        Q_EMIT changed();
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
    if (number < 1 || number > m_drawCount + 1) {
        if (error)
            *error = QStringLiteral("第%1回は登録できません。").arg(number);
        return false;
    }
    // Something else wrote the file since it was read: its draws are not written over blindly.
    if (m_drawStamp && *m_drawStamp != stampOf(drawPath())) {
        readDraws();
        Q_EMIT changed();
        if (error)
            *error = QStringLiteral("「%1」がほかで書き換えられていたため、登録しませんでした。\n"
                                    "ファイルを読み込み直しました。")
                         .arg(DrawFileName);
        return false;
    }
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
    m_drawStamp = stampOf(drawPath());
    Q_EMIT changed();
    return true;
}

bool DrawHistory::merge(const QList<DrawRecord>& draws, const QList<Record>& prizes,
                        QString* error) {
    if (draws.isEmpty() && prizes.isEmpty())
        return true;
    if ((!draws.isEmpty() && drawFileDamaged()) || (!prizes.isEmpty() && prizeFileDamaged())) {
        if (error)
            *error = drawFileDamaged() ? drawProblem() : prizeProblem();
        return false;
    }
    // Draws first: a history whose prize amounts lag behind its draws is an ordinary state,
    // prize amounts for draws not yet held are not.
    if (!draws.isEmpty()) {
        DrawTable next = m_table;
        const int count = m_drawCount + static_cast<int>(draws.size());
        next.resize(count);
        for (int i = 0; i < draws.size(); ++i)
            next[m_drawCount + 1 + i] = draws[i];
        if (!writeDrawFile(drawPath(), next, count, error))
            return false;
        m_table = std::move(next);
        m_drawCount = count;
        m_drawStatus = ReadStatus::Ok;
        m_drawStamp = stampOf(drawPath());
    }
    if (!prizes.isEmpty()) {
        QList<Record> records;
        records.reserve(m_prizes.count() + prizes.size());
        for (int d = 1; d <= m_prizes.count(); ++d) {
            Record r;
            r.reserve(PrizeTable::FieldCount);
            for (int f = 1; f <= PrizeTable::FieldCount; ++f)
                r.append(m_prizes.field(d, f));
            records.append(r);
        }
        records.append(prizes);
        const bool written = writeRecords(prizePath(), records, error);
        if (written) {
            m_prizes.setRecords(records);
            m_prizeStatus = ReadStatus::Ok;
            m_prizeStamp = stampOf(prizePath());
        }
        if (!written) {
            // The draws written above stay: they are complete without their prize amounts.
            if (!draws.isEmpty())
                Q_EMIT changed();
            return false;
        }
    }
    Q_EMIT changed();
    return true;
}

} // namespace kazuna
