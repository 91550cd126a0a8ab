// Data files to text: the bytes read and checked, decoded, and the read failures described.
#include "core/common/recordfile.h"

#include "core/common/safesave.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

namespace kazuna {

namespace {
// What one pass over a file's bytes finds: a control character no text file holds, any byte
// above ASCII, and the first line far longer than any record.
struct ByteSurvey {
    bool text = true;
    bool ascii = true;
    int overlongLine = 0; // 1-based; 0 when none
};

ByteSurvey surveyBytes(const QByteArray& bytes) {
    ByteSurvey survey;
    unsigned char high = 0;
    qsizetype lineStart = 0;
    int lineNumber = 1;
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    // Eight bytes at a time while none of them is below 0x20: almost every byte of a file is a
    // digit or a comma, and only line ends need a closer look.
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 Highs = 0x8080808080808080ULL;
    quint64 highWords = 0;
    qsizetype i = 0;
    while (i < size) {
        if (size - i >= 8) {
            quint64 word;
            std::memcpy(&word, data + i, 8);
            if ((((word - Ones * 0x20) & ~word) & Highs) == 0) {
                highWords |= word;
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(data[i++]);
        high |= c;
        if (c >= 0x20)
            continue;
        if (c == '\n') {
            if (i - 1 - lineStart > MaxLineLength && survey.overlongLine == 0)
                survey.overlongLine = lineNumber;
            lineStart = i;
            ++lineNumber;
        } else if (c != '\t' && c != '\r' && c != 0x1A) {
            survey.text = false;
        }
    }
    if (size - lineStart > MaxLineLength && survey.overlongLine == 0)
        survey.overlongLine = lineNumber;
    survey.ascii = high < 0x80 && (highWords & Highs) == 0;
    return survey;
}
} // namespace

void checkDataContent(DataRead& read) {
    if (read.checked)
        return;
    read.checked = true;
    const ByteSurvey survey = surveyBytes(read.bytes);
    if (!survey.text) {
        read.status = ReadStatus::NotText;
        read.bytes.clear();
        return;
    }
    // A line far longer than any record is not one of our files; its text is not kept.
    if (survey.overlongLine > 0) {
        read.status = ReadStatus::TooLarge;
        read.line = survey.overlongLine;
        read.bytes.clear();
        return;
    }
    read.ascii = survey.ascii;
}

namespace {
// The checks of decodeDataText, leaving the bytes as they are.
DataRead checkDataBytes(QByteArray bytes) {
    DataRead result;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    result.checked = false;
    checkDataContent(result);
    return result;
}

QString decodedText(const QByteArray& bytes, bool ascii) {
    if (ascii)
        return QString::fromLatin1(bytes);
    // Any editor may save a data file as UTF-8 and a Japanese input method types full-width
    // digits: both still read as the numbers they show. Other bytes stay as they are, for the
    // readers to find as damage.
    // Stateless: a sequence cut off at the end is an error too, not bytes quietly dropped.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    for (QChar& c : text)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(u'0' + (c.unicode() - 0xFF10));
    return text;
}

TextRead textReadOf(const DataRead& data) {
    TextRead result;
    result.status = data.status;
    result.detail = data.detail;
    result.line = data.line;
    result.stamp = data.stamp;
    if (data.status == ReadStatus::Ok)
        result.text = data.text();
    return result;
}
} // namespace

namespace plain {
BlockMasks blockMasks(const char* p, qsizetype n, char next) {
    quint64 digits = 0, commas = 0, feeds = 0, returns = 0;
#if defined(__SSE2__)
    if (n == 64) {
        for (int k = 0; k < 4; ++k) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8('0' - 1)),
                                                _mm_cmplt_epi8(b, _mm_set1_epi8('9' + 1)));
            const auto bits = [k](__m128i m) {
                return quint64(quint16(_mm_movemask_epi8(m))) << (16 * k);
            };
            digits |= bits(digit);
            commas |= bits(_mm_cmpeq_epi8(b, _mm_set1_epi8(',')));
            feeds |= bits(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n')));
            returns |= bits(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r')));
        }
    } else
#endif
    {
        for (qsizetype i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            const quint64 bit = quint64(1) << i;
            if (unsigned(c - '0') < 10u)
                digits |= bit;
            else if (c == ',')
                commas |= bit;
            else if (c == '\n')
                feeds |= bit;
            else if (c == '\r')
                returns |= bit;
        }
    }
    // A CR counts only right before a line feed, which for the block's last byte is the next
    // byte's.
    quint64 beforeFeed = feeds >> 1;
    if (n == 64 && next == '\n')
        beforeFeed |= quint64(1) << 63;
    const quint64 all = n == 64 ? ~quint64(0) : (quint64(1) << n) - 1;
    BlockMasks masks;
    masks.separators = commas | feeds;
    masks.bad = all & ~(digits | commas | feeds | (returns & beforeFeed));
    return masks;
}
} // namespace plain

qsizetype lineEnds(const QByteArray& bytes) {
    // Eight bytes at a time: a byte equal to a line feed becomes zero, and each zero byte sets
    // the high bit of its place (exactly: no carry crosses from one byte into the next).
    constexpr quint64 Feeds = 0x0A0A0A0A0A0A0A0AULL;
    constexpr quint64 Lows = 0x7F7F7F7F7F7F7F7FULL;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    qsizetype count = 0;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        const quint64 x = word ^ Feeds;
        const quint64 marks = ~(((x & Lows) + Lows) | x | Lows) >> 7;
        // One per marked byte, summed into the top byte (no popcount instruction is assumed).
        count += qsizetype((marks * 0x0101010101010101ULL) >> 56);
    }
    return count + std::count(p, end, '\n');
}

QString DataRead::text() const {
    if (status != ReadStatus::Ok)
        return {};
    if (!checked) {
        DataRead read = *this;
        checkDataContent(read);
        return read.text();
    }
    return decodedText(bytes, ascii);
}

TextRead decodeDataText(QByteArray bytes) {
    return textReadOf(checkDataBytes(std::move(bytes)));
}

DataRead readDataFile(const QString& path, qint64 maxBytes) {
    DataRead result = readDataBytes(path, true, maxBytes);
    checkDataContent(result);
    return result;
}

DataRead readDataBytes(const QString& path, bool stamp, qint64 maxBytes) {
    DataRead result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = ReadStatus::Missing;
        return result;
    }
    if (info.isDir()) {
        result.status = ReadStatus::Unreadable;
        result.detail = QStringLiteral("folder");
        return result;
    }
    // A pipe or a device would block the read or never end; only plain files are opened.
    if (!info.isFile()) {
        result.status = ReadStatus::NotAFile;
        return result;
    }
    if (info.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Unreadable;
        result.detail = file.errorString();
        return result;
    }
    // Read no more than the bound even if the file grows meanwhile. A read of n bytes takes a
    // buffer of n bytes first: sized by what the file holds, a small file costs a small buffer.
    QByteArray bytes = file.read(info.size() + 1);
    while (bytes.size() <= maxBytes && !file.atEnd() && file.error() == QFileDevice::NoError)
        bytes += file.read(std::min<qint64>(1 << 20, maxBytes + 1 - bytes.size()));
    if (file.error() != QFileDevice::NoError) {
        result.status = ReadStatus::Unreadable;
        result.detail = file.errorString();
        return result;
    }
    if (bytes.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    if (stamp)
        result.stamp = stampOf(path, bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    result.checked = false;
    return result;
}

TextRead readDataText(const QString& path, qint64 maxBytes) {
    return textReadOf(readDataFile(path, maxBytes));
}

RecordRead readRecords(const QString& path, int fieldsPerRecord) {
    const TextRead file = readDataText(path);
    if (file.status != ReadStatus::Ok) {
        RecordRead result;
        result.status = file.status;
        result.detail = file.detail;
        result.line = file.line;
        return result;
    }
    return parseRecords(file.text, fieldsPerRecord);
}

QString describeReadFailure(const RecordRead& read) {
    return describeReadFailure(read.status, read.line);
}

QString describeReadFailure(ReadStatus status, int line) {
    switch (status) {
    case ReadStatus::Ok:
        return {};
    case ReadStatus::Missing:
        return QStringLiteral("ファイルが見つかりません。");
    case ReadStatus::Unreadable:
        return QStringLiteral("ファイルを読み込めません。");
    case ReadStatus::NotText:
        return QStringLiteral("データファイルの形式ではありません。");
    case ReadStatus::Truncated:
        return QStringLiteral("最後のデータが途中で切れています。");
    case ReadStatus::Damaged:
        return QStringLiteral("%1行目が壊れています。").arg(line);
    case ReadStatus::NotAFile:
        return QStringLiteral("通常のファイルではありません。");
    case ReadStatus::TooLarge:
        return line > 0 ? QStringLiteral("%1行目が長すぎます。").arg(line)
                        : QStringLiteral("ファイルが大きすぎます。");
    }
    return {};
}

} // namespace kazuna
