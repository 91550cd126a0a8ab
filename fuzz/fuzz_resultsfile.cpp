// Results files as the import and the download read them: whatever is accepted holds valid
// draws in order and merges into a history without breaking it.

#include "core/draws/resultsfile.h"
#include "core/draws/resultsmerge.h"
#include "fuzzsupport.h"

using namespace kazuna;
using namespace kazuna::fuzz;

// Parses the input as a results file, checks the draws it accepts, then plans merging them into a
// history holding draw 1 only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes = inputOf(data, size);
    const ResultsFile file = parseResults(bytes.toByteArray());
    if (!file.ok()) {
        require(file.draws.isEmpty(), "a refused file yields no draws");
        return 0;
    }
    // Starting at 0 means the first draw must be at least 1.
    int previous = 0;
    for (const ResultDraw& d : file.draws) {
        require(d.draw > previous, "draws ascend, each once");
        previous = d.draw;
        for (int m : d.mains)
            require(m >= 1 && m <= 43, "main numbers in range");
        require(d.bonus >= 1 && d.bonus <= 43, "bonus in range");
    }

    DrawTable stored;
    // Index 1 is the only slot filled.
    stored.resize(1);
    stored[1] = DrawRecord::fromRecord(Record{"1", "0", "2", "8", "10", "13", "27", "30", "39"});
    const ResultsMerge merge = planMerge(stored, 1, PrizeTable{}, file.draws, true);
    if (!merge.refusal.isEmpty())
        return 0;
    // Draw 1 is already stored, so the first appended draw must be 2 and each next one exactly one
    // higher.
    int expected = 2;
    for (const auto& [draw, line] : merge.drawLines) {
        if (draw == 1)
            continue;
        require(draw == expected++, "appended draws continue the history");
        require(line.startsWith(QByteArray::number(draw).append(',')), "record i holds draw i");
    }
    // Here expected is one past the last appended draw, which bounds the prize lines.
    for (const auto& [draw, line] : merge.prizeLines)
        require(draw >= 1 && draw < expected, "no prize line without its draw");
    return 0;
}
