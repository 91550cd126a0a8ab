/*
 * Builds a benchmark setting: deterministic full-size data files written into a temporary folder,
 * a program context over them whose message boxes are answered at once and whose launcher starts
 * nothing, and helpers to show and close windows and to time steps. Each generator seeds a small
 * xorshift generator from the record number plus a per-file offset (0 for draws, 100000 for cards,
 * 200000 for results, 300000 for prizes), so a record's contents do not depend on the records
 * before it. BenchEnv writes the files first, then opens the settings and builds the context.
 * restart and stop always release the start object before the context it was built on.
 */
#include "benchenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kazuna::bench {

namespace {
// A small generator with a fixed algorithm, so the files are the same on every machine.
class Numbers {
public:
    // For seed 0 the state starts at 1; a zero state would stay zero through every shift below.
    explicit Numbers(quint32 seed) : m_state(seed * 2654435761u + 1u) {}
    quint32 next(quint32 below) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // below must be nonzero; the result lies in 0..below-1, so next(11) gives 0..10.
        return m_state % below;
    }
    // `count` different numbers of 1..43, ascending.
    std::vector<int> distinct(int count) {
        // Partial shuffle: step i swaps an entry from positions i..42 into position i, so the
        // first count entries are distinct and come in the order picked, not sorted; callers sort
        // what they need. count must not exceed 43.
        std::array<int, 43> pool;
        for (int n = 0; n < 43; ++n)
            pool[n] = n + 1;
        for (int i = 0; i < count; ++i)
            std::swap(pool[i], pool[i + next(43 - i)]);
        std::vector<int> picked(pool.begin(), pool.begin() + count);
        return picked;
    }

private:
    quint32 m_state;
};

struct Card {
    // Layout as written to the card file: 0 the index, 1 to 4 single values, 5..34 up to five
    // lines of six numbers, 35 a flag, 36 a value, and 37 used only when the flag is set; unused
    // lines stay 0.
    std::array<qint64, 38> fields{};
    int lines = 0;
};

Card makeCard(int i) {
    // resultFile rebuilds the same card from the same seed, so both files agree on each card's
    // lines and flag.
    Numbers rng(static_cast<quint32>(i) + 100000u);
    Card c;
    c.fields[0] = i;
    c.fields[1] = rng.next(11);
    // Gives 1..Draws-4, so the named draw is always within the generated history.
    c.fields[2] = 1 + rng.next(Draws - 4);
    c.fields[3] = rng.next(12);
    c.fields[4] = rng.next(28);
    // One to five lines; with five lines the last number lands in field 5 + 6*4 + 5 = 34.
    c.lines = 1 + static_cast<int>(rng.next(5));
    for (int k = 0; k < c.lines; ++k) {
        std::vector<int> line = rng.distinct(6);
        std::sort(line.begin(), line.end());
        for (int j = 0; j < 6; ++j)
            c.fields[5 + 6 * k + j] = line[j];
    }
    // Set for one card in four, when next(4) gives 0.
    const bool continuous = rng.next(4) == 0;
    c.fields[35] = continuous ? 1 : 0;
    c.fields[36] = rng.next(10);
    c.fields[37] = continuous ? rng.next(5) : 0;
    return c;
}

// Writes count fields as decimal numbers joined by commas and ends the record with CR LF.
void appendLine(QByteArray& out, const qint64* fields, int count) {
    for (int f = 0; f < count; ++f) {
        if (f > 0)
            out += ',';
        out += QByteArray::number(fields[f]);
    }
    out += "\r\n";
}
} // namespace

QByteArray drawFile(int draws) {
    QByteArray out;
    // A size hint only; longer output simply grows the array.
    out.reserve(draws * 30);
    for (int i = 1; i <= draws; ++i) {
        Numbers rng(static_cast<quint32>(i));
        std::vector<int> seven = rng.distinct(7);
        // Only the first six are sorted; the seventh pick stays last as the bonus, so it differs
        // from all six mains.
        std::sort(seven.begin(), seven.begin() + 6);
        // Record: draw number, a 0 field, six main numbers ascending, then the bonus.
        const qint64 fields[9] = {i,        0,        seven[0], seven[1], seven[2],
                                  seven[3], seven[4], seven[5], seven[6]};
        appendLine(out, fields, 9);
    }
    return out;
}

QByteArray cardFile(int cards) {
    QByteArray out;
    out.reserve(cards * 110);
    for (int i = 1; i <= cards; ++i)
        appendLine(out, makeCard(i).fields.data(), 38);
    return out;
}

QByteArray resultFile(int cards) {
    QByteArray out;
    out.reserve(cards * 40);
    for (int i = 1; i <= cards; ++i) {
        // The card is rebuilt only to learn how many result slots it needs.
        const Card card = makeCard(i);
        Numbers rng(static_cast<quint32>(i) + 200000u);
        std::array<qint64, 15> fields{};
        // Two cards in three have been checked; most lines won nothing.
        const bool checked = rng.next(3) != 0;
        fields[0] = checked ? i : 0;
        fields[1] = checked ? 1 : 0;
        fields[2] = checked ? 1 : 0;
        // A flagged card uses field 37 plus one slots (1..5), any other card one slot per line; an
        // unflagged card with three lines fills fields 3, 4 and 5.
        const int slots = card.fields[35] == 1 ? int(card.fields[37]) + 1 : card.lines;
        for (int s = 0; s < slots && checked; ++s) {
            const quint32 r = rng.next(1000);
            // Of the 1000 values of r, 0-1 give 3, 2-19 give 4, 20-119 give 5 and the other 880
            // give 6; unchecked cards keep all fields 0.
            fields[3 + s] = r < 2 ? 3 : r < 20 ? 4 : r < 120 ? 5 : 6;
        }
        appendLine(out, fields.data(), 15);
    }
    return out;
}

QByteArray prizeFile(int draws) {
    QByteArray out;
    out.reserve(draws * 80);
    for (int i = 1; i <= draws; ++i) {
        Numbers rng(static_cast<quint32>(i) + 300000u);
        std::array<qint64, 14> fields{};
        fields[0] = i;
        // Winner counts per entry grow downward: entry 0 gives 0..2, entry 1 gives 0..19, up to
        // 100000..299999 for entry 4.
        const qint64 winners[5] = {rng.next(3), rng.next(20), 100 + rng.next(300),
                                   5000 + rng.next(20000), 100000 + rng.next(200000)};
        const qint64 base[5] = {100000000, 10000000, 500000, 8000, 1000};
        for (int r = 0; r < 5; ++r) {
            fields[2 + 2 * r] = winners[r];
            // Amounts go to fields 3, 5, ..., 11: 0 with no winners, otherwise base plus a random
            // part below base for entries 0..3 and exactly base for entry 4; entry 1 gives
            // 10000000..19999999.
            fields[3 + 2 * r] = winners[r] == 0 ? 0 : base[r] + (r == 4 ? 0 : rng.next(base[r]));
        }
        // Field 12 is filled only when entry 0 had no winners; fields 1 and 13 stay 0.
        fields[12] = fields[2] == 0 ? 100000000 + rng.next(500000000) : 0;
        appendLine(out, fields.data(), 14);
    }
    return out;
}

MsgAnswer AnsweringBoxes::ask(QWidget*, const QString&, const QString& text, MsgIcon icon,
                              MsgButtons buttons) {
    ++count;
    // A warning with a choice is a confirmation, not a fault.
    if (icon == MsgIcon::Critical || (icon == MsgIcon::Warning && buttons == MsgButtons::Ok))
        problems.append(text);
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        // A download would end the program.
        return text.contains(QStringLiteral("ダウンロード")) ? MsgAnswer::No : MsgAnswer::Yes;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Retry;
    // Any other button set, OK alone included, is answered OK.
    default:
        return MsgAnswer::Ok;
    }
}

namespace {
// Nothing is started from a benchmark.
class NoLauncher final : public Launcher {
public:
    // Both calls report failure, so nothing outside this process is started.
    bool startDetached(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
};
} // namespace

// m_dir is declared first, so the temporary folder exists before the files, settings and context
// are made in it.
BenchEnv::BenchEnv() : m_boxes(std::make_shared<AnsweringBoxes>()) {
    writeFile(QStringLiteral("OldData.dat"), drawFile(Draws));
    writeFile(QStringLiteral("MyData.txt"), cardFile(Cards));
    writeFile(QStringLiteral("MyData2.txt"), resultFile(Cards));
    writeFile(QStringLiteral("HitData2.dat"), prizeFile(Draws));
    // Settings are made once here and reused by restart, so values saved before a restart are seen
    // after it.
    m_settings = std::make_unique<SettingsStore>(path(QStringLiteral("Kazuna.ini")));
    restart();
}

BenchEnv::~BenchEnv() {
    stop();
}

void BenchEnv::restart() {
    // The old start object and context are released first, so two contexts never exist at once
    // over the same folder and settings.
    stop();
    Services services = Services::real(QDate(2026, 8, 22));
    // The same box object survives restarts, so its count and problems accumulate across them.
    services.messageBox = m_boxes;
    services.launcher = std::make_shared<NoLauncher>();
    m_program = std::make_unique<ProgramContext>(
        services, *m_settings,
        ProgramContext::Config{m_dir.path(), QStringLiteral(KAZUNA_RESOURCES_DIR)});
    m_start = std::make_unique<ProgramStart>(*m_program);
}

QString BenchEnv::path(const QString& name) const {
    return QDir(m_dir.path()).filePath(name);
}

void BenchEnv::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    // A failed open or a short write ends the whole process through qFatal, so no benchmark runs
    // on partial files.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path(name)));
}

namespace {
class PaintSpy final : public QObject {
public:
    bool painted = false;

protected:
    // Returning false lets the paint event still reach the window; only its arrival is recorded.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};
} // namespace

void showAndPaint(QWidget* window) {
    PaintSpy spy;
    window->installEventFilter(&spy);
    window->show();
    // If one pass of the event loop delivers no paint event, repaint paints at once, so the window
    // has painted either way.
    QCoreApplication::processEvents();
    if (!spy.painted)
        window->repaint();
    window->removeEventFilter(&spy);
}

void closeAndDelete(QWidget* window) {
    // A null window is allowed; pending events are still flushed.
    if (window)
        window->close();
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions queued, so they are sent here to delete windows that
    // called deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {
qint64 processCpuNs() {
    timespec t{};
    // CPU time of all threads of this process, in nanoseconds.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
} // namespace

double medianMs(int runs, const std::function<void()>& before, const std::function<void()>& timed,
                const std::function<void()>& after) {
    // On a busy machine the clock on the wall measures the other programs too: with
    // KAZUNA_BENCH_CPU=1 the figures are the CPU time this process spent instead.
    static const bool cpuTime = qEnvironmentVariableIntValue("KAZUNA_BENCH_CPU") == 1;
    std::vector<double> ms;
    ms.reserve(runs);
    // runs must be at least 1, since the median is read at index size/2.
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        if (cpuTime) {
            const qint64 start = processCpuNs();
            timed();
            ms.push_back(double(processCpuNs() - start) / 1e6);
        } else {
            QElapsedTimer t;
            t.start();
            timed();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        if (after)
            after();
    }
    std::sort(ms.begin(), ms.end());
    // With an even count this is the upper middle: runs 4 returns the third smallest time.
    return ms[ms.size() / 2];
}

qint64 peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024; // kilobytes on Linux
}

} // namespace kazuna::bench
