#include "tipfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kazuna {

namespace {
// ICU's "Shift_JIS" is the Windows variant (code page 932), which is what Japanese Windows
// editors write: NEC and IBM extensions such as circled digits decode too.
const char* const ShiftJis = "Shift_JIS";
} // namespace

bool canDecodeShiftJis() {
    return QStringDecoder(ShiftJis).isValid();
}

QString decodeTipText(const QByteArray& bytes) {
    if (const std::optional<QStringConverter::Encoding> withBom =
            QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*withBom);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder shiftJis(ShiftJis);
    if (shiftJis.isValid())
        return shiftJis.decode(bytes);
    // Without a Shift_JIS converter the ASCII parts still read right; the rest shows as
    // replacement characters rather than as wrong letters.
    return asUtf8;
}

QStringList splitTipLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

std::optional<QStringList> readTipFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return splitTipLines(decodeTipText(file.readAll()));
}

} // namespace kazuna
