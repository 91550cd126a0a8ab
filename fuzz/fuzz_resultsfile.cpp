// Results files as the import and the download read them: whatever is accepted holds valid
// draws in order, merges into a history without breaking it, and exports back to the same draws.

#include "core/results/historyfiles.h"
#include "core/results/resultsfile.h"
#include "core/results/resultsmerge.h"
#include "fuzzsupport.h"

using namespace kazuna;
using namespace kazuna::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes = inputOf(data, size);
    const ResultsFile file = parseResults(bytes.toByteArray());
    if (!file.ok()) {
        require(file.draws.isEmpty(), "a refused file yields no draws");
        return 0;
    }
    int previous = 0;
    for (const ResultDraw& d : file.draws) {
        require(d.draw > previous, "draws ascend, each once");
        previous = d.draw;
        for (int m : d.mains)
            require(m >= 1 && m <= 43, "main numbers in range");
        require(d.bonus >= 1 && d.bonus <= 43, "bonus in range");
    }

    const QList<Record> stored{Record{"1", "0", "2", "8", "10", "13", "27", "30", "39"}};
    const ResultsMerge merge = mergeResults(stored, {}, file.draws, true);
    if (!merge.refusal.isEmpty())
        return 0;
    for (qsizetype i = 0; i < merge.draws.size(); ++i)
        require(merge.draws[i].value(0).toInt() == i + 1, "record i holds draw i");
    require(merge.prizes.size() <= merge.draws.size(), "no prize line without its draw");

    StoredHistory history;
    history.draws = merge.draws;
    history.prizes = merge.prizes;
    const ResultsFile again = parseResults(exportHistory(history));
    require(again.ok(), "an export reads back");
    require(again.draws.size() == merge.draws.size(), "an export reads back whole");
    return 0;
}
