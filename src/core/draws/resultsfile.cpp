#include "core/draws/resultsfile.h"

#include "core/common/loto6.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace kazuna {

namespace {

constexpr int NumberColumns = 9;
constexpr int PrizeColumns = 20;

const QString HeaderColumns[PrizeColumns] = {
    QStringLiteral("開催回"),    QStringLiteral("日付"),
    QStringLiteral("第1数字"),   QStringLiteral("第2数字"),
    QStringLiteral("第3数字"),   QStringLiteral("第4数字"),
    QStringLiteral("第5数字"),   QStringLiteral("第6数字"),
    QStringLiteral("BONUS数字"), QStringLiteral("1等口数"),
    QStringLiteral("2等口数"),   QStringLiteral("3等口数"),
    QStringLiteral("4等口数"),   QStringLiteral("5等口数"),
    QStringLiteral("1等賞金"),   QStringLiteral("2等賞金"),
    QStringLiteral("3等賞金"),   QStringLiteral("4等賞金"),
    QStringLiteral("5等賞金"),   QStringLiteral("キャリーオーバー")};

// Files from the operator's side of the world are in Shift_JIS; everything newer in UTF-8. Valid
// UTF-8 is taken as UTF-8: Japanese Shift_JIS text is practically never valid UTF-8.
bool decode(QByteArray bytes, QString* text) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8.decode(bytes);
    if (!utf8.hasError())
        return true;
    QStringDecoder sjis("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (!sjis.isValid())
        return false;
    *text = sjis.decode(bytes);
    return !sjis.hasError();
}

// One line split at its commas; a field in double quotes may hold commas ("1,000") and doubled
// quotes. A quote left open means the line was cut inside that field.
QStringList splitLine(QStringView line, bool* unclosedQuote) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field.trimmed());
    *unclosedQuote = quoted;
    return fields;
}

bool plainNumber(QStringView s, qint64* value) {
    if (s.isEmpty() || s.size() > 15)
        return false;
    qint64 v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    *value = v;
    return true;
}

bool smallNumber(QStringView s, int* value) {
    qint64 v = 0;
    if (!plainNumber(s, &v) || v > 1000000)
        return false;
    *value = int(v);
    return true;
}

// A prize amount or winner count as the public files write them: "1,000", "1000円", or a word for
// "no winner".
bool amount(QString s, qint64* value) {
    s.remove(u',');
    s.remove(u'円');
    s.remove(u'口');
    s = s.trimmed();
    if (s == QLatin1String("-") || s == QStringLiteral("該当なし")) {
        *value = 0;
        return true;
    }
    return plainNumber(s, value);
}

QDate parseDate(const QString& s) {
    for (const char* format : {"yyyy/M/d", "yyyy-M-d", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(s, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

QString lineError(int line, const QString& what) {
    return QStringLiteral("%1行目：%2").arg(line).arg(what);
}

// The numbers of one draw: in range and different from each other. The date is not checked here:
// the published results are the facts, and a date the calendar disagrees with (a holiday shift it
// does not know) is reported when the draw is merged, never a reason to refuse it.
QString checkDraw(const ResultDraw& d) {
    if (d.draw < 1 || d.draw > MaxDraws)
        return QStringLiteral("開催回 %1 は 1～%2 ではありません。").arg(d.draw).arg(MaxDraws);
    for (int i = 0; i < MainNumberCount; ++i) {
        if (d.mains[i] < 1 || d.mains[i] > HighestNumber)
            return QStringLiteral("第%1回の第%2数字 %3 は 1～43 ではありません。")
                .arg(d.draw)
                .arg(i + 1)
                .arg(d.mains[i]);
        for (int j = 0; j < i; ++j)
            if (d.mains[j] == d.mains[i])
                return QStringLiteral("第%1回の数字 %2 が2度あります。")
                    .arg(d.draw)
                    .arg(d.mains[i]);
    }
    if (d.bonus < 1 || d.bonus > HighestNumber)
        return QStringLiteral("第%1回のボーナス数字 %2 は 1～43 ではありません。")
            .arg(d.draw)
            .arg(d.bonus);
    if (std::find(d.mains.begin(), d.mains.end(), d.bonus) != d.mains.end())
        return QStringLiteral("第%1回のボーナス数字 %2 が本数字と同じです。")
            .arg(d.draw)
            .arg(d.bonus);
    return {};
}

// Where each column of the public layout is in a file, found by its header name; -1 for a column
// the file does not have. Our own draw layout has no header: draw, 0, six numbers, bonus.
struct Columns {
    std::array<int, PrizeColumns> at{};
    int count = 0;      // fields in every row
    bool dated = false; // the public layout (a header row), else our own
    bool prizes = false;

    static Columns own() {
        Columns c;
        c.at.fill(-1);
        c.at[0] = 0;
        for (int i = 2; i < NumberColumns; ++i)
            c.at[i] = i;
        c.count = NumberColumns;
        return c;
    }
};

// The columns named by a header row; an error naming the first needed column it lacks.
QString readHeader(const QStringList& names, Columns* c) {
    c->at.fill(-1);
    c->count = int(names.size());
    c->dated = true;
    for (int i = 0; i < int(names.size()); ++i) {
        for (int k = 0; k < PrizeColumns; ++k) {
            if (names[i] != HeaderColumns[k])
                continue;
            if (c->at[k] >= 0)
                return QStringLiteral("見出しに「%1」が2度あります。").arg(HeaderColumns[k]);
            c->at[k] = i;
        }
    }
    // The date is only compared with the calendar; the numbers are needed.
    for (int k = 0; k < NumberColumns; ++k)
        if (k != 1 && c->at[k] < 0)
            return QStringLiteral("見出しに「%1」の列がありません。").arg(HeaderColumns[k]);
    // Prize amounts come whole or not at all: a winner count without its prize is no use.
    for (int k = NumberColumns; k < PrizeColumns; ++k)
        c->prizes = c->prizes || c->at[k] >= 0;
    if (c->prizes)
        for (int k = NumberColumns; k < PrizeColumns; ++k)
            if (c->at[k] < 0)
                return QStringLiteral("見出しに「%1」の列がありません。").arg(HeaderColumns[k]);
    return {};
}

// One data row, its fields in the file's columns.
QString parseRow(const QStringList& f, const Columns& c, ResultDraw* d) {
    if (f.size() < c.count)
        return QStringLiteral("項目が%1個しかありません（%2個のはずです）。")
            .arg(f.size())
            .arg(c.count);
    for (qsizetype i = c.count; i < f.size(); ++i)
        if (!f[i].isEmpty())
            return QStringLiteral("項目が%1個あります（%2個のはずです）。")
                .arg(f.size())
                .arg(c.count);
    const auto column = [&](int k) { return f[c.at[k]]; };
    QString drawText = column(0);
    if (c.dated && drawText.startsWith(u'第') && drawText.endsWith(u'回'))
        drawText = drawText.mid(1, drawText.size() - 2);
    if (!smallNumber(drawText, &d->draw))
        return QStringLiteral("開催回「%1」が数字ではありません。").arg(column(0));
    if (c.dated && c.at[1] >= 0) {
        d->date = parseDate(column(1));
        if (!d->date.isValid())
            return QStringLiteral("日付「%1」が読めません（YYYY/MM/DD）。").arg(column(1));
    } else if (!c.dated && f[1] != QLatin1String("0") && !f[1].isEmpty()) {
        return QStringLiteral("2番目の項目「%1」は 0 のはずです。").arg(f[1]);
    }
    for (int i = 0; i < DrawnNumberCount; ++i) {
        int* target = i < MainNumberCount ? &d->mains[i] : &d->bonus;
        if (!smallNumber(column(2 + i), target))
            return QStringLiteral("第%1回の%2「%3」が数字ではありません。")
                .arg(d->draw)
                .arg(i < MainNumberCount ? QStringLiteral("第%1数字").arg(i + 1)
                                         : QStringLiteral("ボーナス数字"))
                .arg(column(2 + i));
    }
    if (c.prizes) {
        // A draw whose prizes are not out yet leaves them all empty.
        bool any = false;
        for (int i = 0; i < ResultDraw::PrizeCount; ++i)
            any = any || !column(NumberColumns + i).isEmpty();
        if (any) {
            for (int i = 0; i < ResultDraw::PrizeCount; ++i)
                if (!amount(column(NumberColumns + i), &d->prizes[i]))
                    return QStringLiteral("第%1回の%2「%3」が金額ではありません。")
                        .arg(d->draw)
                        .arg(HeaderColumns[NumberColumns + i], column(NumberColumns + i));
            d->hasPrizes = true;
        }
    }
    return checkDraw(*d);
}

} // namespace

bool ResultDraw::sameNumbers(const ResultDraw& other) const {
    // The stored order of the six numbers is the order they were entered in: compare them as a set.
    auto a = mains;
    auto b = other.mains;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b && bonus == other.bonus;
}

QString ResultDraw::numbersText() const {
    QStringList parts;
    for (int m : mains)
        parts.append(QString::number(m));
    return parts.join(u',') + QStringLiteral(" + ") + QString::number(bonus);
}

QString resultsHeader() {
    QStringList columns;
    for (const QString& c : HeaderColumns)
        columns.append(c);
    return columns.join(u',');
}

ResultsFile parseResults(const QByteArray& bytes) {
    ResultsFile result;
    QString text;
    if (!decode(bytes, &text)) {
        result.error = QStringLiteral("文字コードが UTF-8 でも Shift_JIS でもありません。");
        return result;
    }
    // Lines end in CR LF, LF or, from old Mac tools, a lone CR.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    // A file ends with a line break after its last row. Without one, the row may have been cut
    // inside its last field (a bonus 43 read as 4), and nothing tells a whole row from a cut one.
    qsizetype lastRow = lines.size() - 1;
    while (lastRow >= 0 && lines[lastRow].trimmed().isEmpty())
        --lastRow;
    const bool lastRowCut = lastRow == lines.size() - 1;
    Columns columns = Columns::own();
    bool started = false;
    for (qsizetype i = 0; i <= lastRow; ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        const int lineNo = int(i + 1);
        bool unclosed = false;
        const QStringList fields = splitLine(line, &unclosed);
        if (unclosed) {
            result.error = lineError(lineNo, QStringLiteral("引用符（\"）が閉じていません。"));
            result.draws.clear();
            return result;
        }
        if (!started) {
            started = true;
            if (fields[0].startsWith(HeaderColumns[0]) || fields.contains(HeaderColumns[0])) {
                const QString problem = readHeader(fields, &columns);
                if (!problem.isEmpty()) {
                    result.error = lineError(lineNo, problem);
                    return result;
                }
                continue;
            }
            if (fields[0].isEmpty() || !fields[0][0].isDigit()) {
                result.error =
                    lineError(lineNo, QStringLiteral("当選番号のファイルではありません"
                                                     "（「開催回」の見出し行も、当選番号の行"
                                                     "もありません）。"));
                return result;
            }
        }
        if (i == lastRow && lastRowCut) {
            result.error = lineError(lineNo, QStringLiteral("最後の行が改行で終わっていません"
                                                            "（ファイルが途中で切れているかもしれ"
                                                            "ません）。"));
            result.draws.clear();
            return result;
        }
        ResultDraw d;
        d.line = lineNo;
        const QString problem = parseRow(fields, columns, &d);
        if (!problem.isEmpty()) {
            result.error = lineError(lineNo, problem);
            result.draws.clear();
            return result;
        }
        result.draws.append(d);
    }
    if (result.draws.isEmpty()) {
        result.error = QStringLiteral("当選番号が1件もありません。");
        return result;
    }
    // Some files list the newest draw first.
    std::stable_sort(result.draws.begin(), result.draws.end(),
                     [](const ResultDraw& a, const ResultDraw& b) { return a.draw < b.draw; });
    for (qsizetype i = 1; i < result.draws.size(); ++i) {
        const ResultDraw& a = result.draws[i - 1];
        const ResultDraw& b = result.draws[i];
        if (a.draw == b.draw) {
            result.error = lineError(
                b.line, QStringLiteral("第%1回が%2行目にもあります。").arg(b.draw).arg(a.line));
            result.draws.clear();
            return result;
        }
    }
    return result;
}

ResultsFile readResultsFile(const QString& path) {
    ResultsFile result;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists()) {
        result.error = QStringLiteral("「%1」がありません。").arg(name);
        return result;
    }
    // A FIFO or a device would block the read or never end.
    if (!info.isFile()) {
        result.error = QStringLiteral("「%1」は普通のファイルではありません。").arg(name);
        return result;
    }
    if (info.size() > MaxResultsFileSize) {
        result.error = QStringLiteral("「%1」は大きすぎます（%2 MB まで）。")
                           .arg(name)
                           .arg(MaxResultsFileSize / (1024 * 1024));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("「%1」を読めません：%2").arg(name, file.errorString());
        return result;
    }
    result = parseResults(file.read(MaxResultsFileSize + 1));
    if (!result.ok())
        result.error = QStringLiteral("「%1」%2").arg(name, result.error);
    return result;
}

} // namespace kazuna
