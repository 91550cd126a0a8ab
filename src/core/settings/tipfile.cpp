#include "core/settings/tipfile.h"

#include "core/settings/settingsstore.h"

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

namespace {
// The text when the bytes read cleanly as UTF-8 or as Shift_JIS.
std::optional<QString> decodedCleanly(QByteArrayView bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder shiftJis(ShiftJis);
    if (shiftJis.isValid()) {
        text = shiftJis.decode(bytes);
        if (!shiftJis.hasError())
            return text;
    }
    return std::nullopt;
}

QString decodedAnyway(QByteArrayView bytes) {
    QStringDecoder shiftJis(ShiftJis);
    if (shiftJis.isValid())
        return shiftJis.decode(bytes);
    // Without a Shift_JIS converter the ASCII parts still read right; the rest shows as
    // replacement characters rather than as wrong letters.
    QStringDecoder utf8(QStringConverter::Utf8);
    return utf8.decode(bytes);
}
} // namespace

QString decodeTipText(const QByteArray& bytes) {
    if (const std::optional<QStringConverter::Encoding> withBom =
            QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*withBom);
        return decoder.decode(bytes);
    }
    if (std::optional<QString> text = decodedCleanly(bytes))
        return *text;
    // A damaged file (cut off inside a character, a stray binary block): each line is read in the
    // encoding it reads cleanly in, so a bad line spoils only itself.
    QString text;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        const QByteArrayView line(bytes.constData() + start, end - start);
        const std::optional<QString> clean = decodedCleanly(line);
        text += clean ? *clean : decodedAnyway(line);
        start = end;
    }
    return text;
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

bool tipAtStartup(const SettingsStore& settings) {
    return settings.value(TipsAtStartupOption);
}

} // namespace kazuna
