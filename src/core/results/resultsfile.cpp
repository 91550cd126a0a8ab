/*
 * Reads CSV files of draw results into ResultDraw records. Two layouts are read: the public one,
 * with a header row and dates, and a headerless one with 0 in the second column. readResultsFile
 * checks the path and size first. parseResults decodes the bytes as UTF-8 or else Shift_JIS and
 * splits each line with splitLine. parseRow turns the fields into numbers, a date and optional
 * prize amounts, and checkDraw then validates the numbers. The first problem found ends the parse
 * with a line-numbered message and an empty draw list; a successful parse is sorted by draw, with
 * repeated draws refused.
 */
#include "core/results/resultsfile.h"

#include "core/common/loto6.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace kazuna {

namespace {

// The public layout's full row adds eleven columns after the nine numbered ones. Only the first
// header name is matched on import; the others name columns in messages and in resultsHeader.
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
    // A UTF-8 byte order mark is dropped before either decoder sees the bytes.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8.decode(bytes);
    if (!utf8.hasError())
        return true;
    QStringDecoder sjis("Shift_JIS", QStringDecoder::Flag::Stateless);
    // Shift_JIS depends on the codecs the Qt build provides; without it, bytes that are not UTF-8
    // cannot be read at all.
    if (!sjis.isValid())
        return false;
    *text = sjis.decode(bytes);
    return !sjis.hasError();
}

// One line split at its commas; a field in double quotes may hold commas ("1,000") and doubled
// quotes.
QStringList splitLine(QStringView line) {
    // Quotes only switch the state and are not kept, so "1,000" stays one field reading 1,000; a
    // doubled quote inside quotes yields one quote. A quote left open runs to the end of the line.
    // Every field is trimmed, and an empty line still yields one empty field.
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
    return fields;
}

bool plainNumber(QStringView s, qint64* value) {
    // At most fifteen digits keeps v below 10^15, so the multiplication cannot overflow qint64.
    // Signs, spaces and any other characters are refused.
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
    // The cap of one million keeps the narrowing to int exact; the real range checks are left to
    // checkDraw.
    if (!plainNumber(s, &v) || v > 1000000)
        return false;
    *value = int(v);
    return true;
}

// A prize amount or winner count as the public files write them: "1,000", "1000円", or a word for
// "no winner".
bool amount(QString s, qint64* value) {
    // Separators and unit characters are stripped wherever they stand, so "1,000円" reads as 1000
    // and "12口" as 12. "-" and 該当なし both count as zero.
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
    // Month and day may have one or two digits, and the first format giving a valid date wins. A
    // day that does not exist in its month fails every format and gives an invalid date.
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
    // Each main number is compared only with the ones before it, so a repeat is reported at its
    // second occurrence. The bonus must also be in range and must not be one of the six main
    // numbers.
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

// One data row; `dated` for the public layout (draw, date, numbers…), else our own layout (draw,
// 0, numbers).
QString parseRow(const QStringList& f, bool dated, ResultDraw* d) {
    // The headerless layout must have exactly nine fields; the public layout may have more,
    // because its prize columns are optional.
    if (f.size() < NumberColumns)
        return QStringLiteral("項目が%1個しかありません（%2個以上必要です）。")
            .arg(f.size())
            .arg(NumberColumns);
    if (!dated && f.size() != NumberColumns)
        return QStringLiteral("項目が%1個あります（%2個のはずです）。")
            .arg(f.size())
            .arg(NumberColumns);
    QString drawText = f[0];
    // The public layout may write the draw as 第N回, and only in that layout are the surrounding
    // characters stripped.
    if (dated && drawText.startsWith(u'第') && drawText.endsWith(u'回'))
        drawText = drawText.mid(1, drawText.size() - 2);
    if (!smallNumber(drawText, &d->draw))
        return QStringLiteral("開催回「%1」が数字ではありません。").arg(f[0]);
    if (dated) {
        d->date = parseDate(f[1]);
        if (!d->date.isValid())
            return QStringLiteral("日付「%1」が読めません（YYYY/MM/DD）。").arg(f[1]);
    } else if (f[1] != QLatin1String("0") && !f[1].isEmpty()) {
        return QStringLiteral("2番目の項目「%1」は 0 のはずです。").arg(f[1]);
    }
    // Fields 2 to 7 fill the six main numbers in order, and field 8 fills the bonus.
    for (int i = 0; i < 7; ++i) {
        int* target = i < 6 ? &d->mains[i] : &d->bonus;
        if (!smallNumber(f[2 + i], target))
            return QStringLiteral("第%1回の%2「%3」が数字ではありません。")
                .arg(d->draw)
                .arg(i < 6 ? QStringLiteral("第%1数字").arg(i + 1) : QStringLiteral("ボーナス数字"))
                .arg(f[2 + i]);
    }
    // Prizes are read only when the row has every prize column and at least one of them is not
    // empty, so an all-blank prize row is kept without prizes. Once any prize field is present,
    // every one of them must parse.
    if (dated && f.size() >= PrizeColumns) {
        bool any = false;
        for (int i = 0; i < ResultDraw::PrizeCount; ++i)
            any = any || !f[NumberColumns + i].isEmpty();
        if (any) {
            for (int i = 0; i < ResultDraw::PrizeCount; ++i)
                if (!amount(f[NumberColumns + i], &d->prizes[i]))
                    return QStringLiteral("第%1回の%2「%3」が金額ではありません。")
                        .arg(d->draw)
                        .arg(HeaderColumns[NumberColumns + i], f[NumberColumns + i]);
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

// Built from the same table parseResults matches against, so an exported history is recognised as
// the public layout when imported again.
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
    // Splitting at LF and chopping a trailing CR accepts both LF and CR LF files. Blank lines are
    // skipped but still counted, so line numbers in messages match the file.
    const QStringList lines = text.split(u'\n');
    bool dated = false;
    bool started = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const int lineNo = int(i + 1);
        const QStringList fields = splitLine(line);
        // The first non-blank line decides the layout. A header beginning with 開催回 marks the
        // public layout and is skipped; a line beginning with a digit is read as data in the
        // headerless layout; anything else rejects the file.
        if (!started) {
            started = true;
            if (fields[0].startsWith(HeaderColumns[0])) {
                dated = true;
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
        ResultDraw d;
        d.line = lineNo;
        const QString problem = parseRow(fields, dated, &d);
        if (!problem.isEmpty()) {
            result.error = lineError(lineNo, problem);
            result.draws.clear();
            return result;
        }
        result.draws.append(d);
    }
    // A file holding only a header is refused as well.
    if (result.draws.isEmpty()) {
        result.error = QStringLiteral("当選番号が1件もありません。");
        return result;
    }
    // Some files list the newest draw first.
    std::stable_sort(result.draws.begin(), result.draws.end(),
                     [](const ResultDraw& a, const ResultDraw& b) { return a.draw < b.draw; });
    // Sorting puts repeated draws next to each other, so one pass finds them. stable_sort keeps
    // file order among equal draws, so the message names the later line as the repeat of the
    // earlier one.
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
    // Checked before opening; the read below is still capped one byte past the limit, so it never
    // takes more than that even if the file grew meanwhile.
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
    // The file name is put in front of every parse error, including the line-numbered ones.
    if (!result.ok())
        result.error = QStringLiteral("「%1」%2").arg(name, result.error);
    return result;
}

} // namespace kazuna
