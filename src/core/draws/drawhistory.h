#pragma once

#include "core/common/safesave.h"
#include "core/draws/drawtable.h"
#include "core/draws/prizetable.h"
#include "core/draws/resultsmerge.h"

#include <QObject>
#include <QString>

#include <optional>

namespace kazuna {

// The draw history: every draw of "OldData.dat" and the prize amounts of "HitData2.dat" in one
// data folder, read once and shared by every window and command-line job. Windows show what it
// holds and follow changed(); nothing else reads or writes these two files.
class DrawHistory : public QObject {
    Q_OBJECT
public:
    explicit DrawHistory(QString folder, QObject* parent = nullptr);

    QString folder() const { return m_folder; }
    // Changes with every changed(), and is never the same for two different states of any two
    // histories of the run: whatever is worked out from the history can be kept until it changes.
    quint64 version() const { return m_version; }
    QString drawPath() const;
    QString prizePath() const;

    // Reads both files again and emits changed(). The prize amounts are read when they are
    // first asked for: the start shows draws only, and a full prize file is the larger one.
    void reload();
    // Reads again whatever changed on disk since it was read; emits changed() when anything was
    // read. Cheap when nothing changed, so every window calls it as it loads.
    bool refresh();

    // The stored draws: slot n holds draw n, for n in 1..drawCount().
    int drawCount() const { return m_drawCount; }
    const DrawTable& table() const { return m_table; }
    const DrawRecord& draw(int n) const { return m_table[n]; }

    ReadStatus drawStatus() const { return m_drawStatus; }
    // The draw file was there but could not be read completely: the table holds the draws before
    // the damage. Writing the table back would lose the rest, so registering is refused.
    bool drawFileDamaged() const { return isDamage(m_drawStatus); }
    // "「OldData.dat」を正しく読み込めませんでした。" and why; empty unless damaged.
    QString drawProblem() const;

    const PrizeTable& prizes() const;
    ReadStatus prizeStatus() const;
    bool prizeFileDamaged() const { return isDamage(prizeStatus()); }
    QString prizeProblem() const;

    // Stores `record` as draw `number`: a correction of a stored draw, or the next draw
    // (drawCount() + 1). The whole file is rewritten atomically; on failure nothing changes and
    // `error` says why.
    bool registerDraw(int number, const DrawRecord& record, QString* error = nullptr);

    // What merging `incoming` (a read results file) would do, against the files as they are now.
    ResultsMerge planMerge(const QList<ResultDraw>& incoming, bool replaceDiffering);
    // Merges `incoming`: draws the history lacks are appended, prize amounts added or filled in,
    // differing draws replaced only with `replaceDiffering`. Only the lines that change are
    // written, every other line of both files stays byte for byte; both files are saved as one
    // unit with the previous pair in the backups, then changed() is emitted once. Refused as a
    // whole (the result's refusal, naming the file and line) when either file cannot be read
    // completely or a file changed on disk meanwhile. The result tells which draws were added and
    // which prize lines filled in.
    ResultsMerge merge(const QList<ResultDraw>& incoming, bool replaceDiffering);

    // The start-up import: "kazuna_Data.txt" replaces the draw file (see importDrawFile), then the
    // history reads what is on disk.
    ImportOutcome importDrawFile();

    // On the first start in `folder`, when it holds no draw, prize or draw import file: puts the
    // history shipped in `shareFolder`/history in place as one pair. Returns the number of draws
    // put in place (0 when the folder already had files or nothing whole was shipped).
    static int installShippedHistory(const QString& folder, const QString& shareFolder);

Q_SIGNALS:
    void changed();
    // Draws first..last came in after a history of at least one draw had been read, by any road:
    // a registration, a merge, or a file written by an import and read again. Sent after
    // changed(), so whoever checks the cards against them sees the new history. Filling an empty
    // history (the shipped one, a first import) is no arrival.
    void drawsArrived(int first, int last);

private:
    // A new version, then changed().
    void announceChange();
    static bool isDamage(ReadStatus s) { return s != ReadStatus::Ok && s != ReadStatus::Missing; }
    static QString problemText(const QString& file, ReadStatus status, const QString& detail,
                               int line);

    void readDraws();
    // The draws read before a change: 0 when the history had not been read.
    int countBefore() const { return m_drawStamp ? m_drawCount : 0; }
    void announceArrivals(int before);
    void readPrizes() const;

    QString m_folder;
    quint64 m_version = 0;
    DrawTable m_table;
    int m_drawCount = 0;
    ReadStatus m_drawStatus = ReadStatus::Missing;
    QString m_drawDetail;
    int m_drawLine = 0; // the damaged line
    std::optional<FileStamp> m_drawStamp;
    // Read on first use (see reload); until then no stamp.
    mutable PrizeTable m_prizes;
    mutable ReadStatus m_prizeStatus = ReadStatus::Missing;
    mutable std::optional<FileStamp> m_prizeStamp;
    // The prize file as refresh() last saw it while unread: a change still counts as news.
    std::optional<FileStamp> m_prizeSeen;
};

} // namespace kazuna
