// The tips file "tipofday.txt": telling its encoding and splitting it into tips.

#include "core/settings/tipfile.h"
#include "fuzzsupport.h"

using namespace kazuna;
using namespace kazuna::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = inputOf(data, size).toByteArray();
    const QString text = decodeTipText(bytes);
    const QStringList tips = splitTipLines(text);
    qsizetype lineEnds = 0;
    for (QChar c : text)
        lineEnds += c == QLatin1Char('\n') || c == QLatin1Char('\r');
    require(tips.size() <= lineEnds + 1, "no more tips than lines");
    for (const QString& tip : tips)
        require(!tip.contains(QLatin1Char('\n')) && !tip.contains(QLatin1Char('\r')),
                "a tip is one line");
    // Plain ASCII text reads as itself, whatever else is guessed.
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80 && c != 0;
    if (ascii)
        require(text == QString::fromLatin1(bytes), "ASCII reads as itself");
    return 0;
}
