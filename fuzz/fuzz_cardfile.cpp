// The purchase files "MyData.txt" and "MyData2.txt" in the card store, and the import file
// "kazuna_MyData.txt". The input is the card file, then a 0xFF byte, then the results file.

#include "core/purchases/cardstore.h"
#include "core/purchases/purchasefiles.h"
#include "fuzzsupport.h"

#include <QFileInfo>

using namespace kazuna;
using namespace kazuna::fuzz;

// Writes the input as the card file, and the part after the first 0xFF byte as the results file
// when there is one, into a folder emptied first so no results file from an earlier input remains.
// Then loads, walks at most 100 cards, sorts lines, saves and reloads, and finally imports the
// same card bytes over what was stored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input = inputOf(data, size);
    // Only the first 0xFF splits; later 0xFF bytes belong to the results part.
    const qsizetype split = input.indexOf('\xff');
    const QByteArrayView cards = split < 0 ? input : input.first(split);
    const QByteArrayView results = split < 0 ? QByteArrayView() : input.sliced(split + 1);

    const QString folder = freshFolder(QStringLiteral("cards"));
    const QDir dir(folder);
    writeBytes(dir.filePath(CardFileName), cards);
    if (split >= 0)
        writeBytes(dir.filePath(ResultFileName), results);

    CardStore store;
    store.setFolder(folder);
    const CardStore::LoadReport report = store.load();
    require(store.cardCount() >= 0 && store.cardCount() <= MaxCards, "the cards fit");
    require(store.slotCount() >= store.cardCount() + 1, "the store keeps its spare card");
    // The values of these calls are discarded; they run so that a crash on any card ends the run.
    for (int i = 1; i <= std::min<int>(store.cardCount(), 100); ++i) {
        store.setCurrentIndex(i);
        const PurchaseCard& c = store.current();
        c.amount();
        printNumbers(c);
        store.drawDate();
        for (int slot = 1; slot <= ResultSlotCount; ++slot)
            resultLook(store.currentResult().code(slot));
    }
    const CardStore::Tally tally = store.tally();
    for (qint64 n : tally.prizes)
        require(n >= 0, "a tally never goes below nothing");
    require(tally.noPrize >= 0, "the misses never go below nothing");

    // After sorting, every line slot of every card, including slots past the card's own line
    // count, must be ascending.
    store.sortLines();
    for (int i = 1; i <= store.cardCount(); ++i)
        for (int k = 1; k <= CardLineCount; ++k) {
            const CardLine line = store.card(i).line(k);
            require(std::is_sorted(line.numbers.begin(), line.numbers.end()), "lines are sorted");
        }

    // A file that could not be read whole is never written over; any other is written whole.
    const QByteArray cardsBefore = readBytes(dir.filePath(CardFileName));
    // With no results file, readBytes gives an empty array, which is what must still be there if
    // results are refused.
    const QByteArray resultsBefore = readBytes(dir.filePath(ResultFileName));
    const int count = store.cardCount();
    const bool cardsWritten = store.saveCards();
    const bool resultsWritten = store.saveResults();
    // A card save is refused exactly when the store reports its files as protected.
    require(cardsWritten == !store.protectedFiles(), "only kept files refuse writes");
    require(!report.cards.kept || store.protectedFiles(), "a kept card file is protected");
    if (!cardsWritten)
        require(readBytes(dir.filePath(CardFileName)) == cardsBefore, "a kept file stays");
    if (!resultsWritten)
        require(readBytes(dir.filePath(ResultFileName)) == resultsBefore, "kept results stay");
    // Only when both files were written is a second store loaded and compared field for field.
    if (cardsWritten && resultsWritten) {
        CardStore again;
        again.setFolder(folder);
        const CardStore::LoadReport reread = again.load();
        require(reread.cards.status == ReadStatus::Ok && reread.results.status == ReadStatus::Ok,
                "written files read cleanly");
        require(again.cardCount() == count, "every card is written");
        for (int i = 1; i <= count; ++i)
            require(again.card(i).fields == store.card(i).fields &&
                        again.result(i).fields == store.result(i).fields,
                    "a card and its results read back as written");
    }

    // The card file as an import: either it replaces the cards and is gone, or nothing changes.
    const QString importFolder = freshFolder(QStringLiteral("import"));
    const QDir importDir(importFolder);
    // The card file as the store left it becomes the current file in the import folder, so a
    // failed import can be compared byte for byte.
    const QByteArray stored = readBytes(dir.filePath(CardFileName));
    writeBytes(importDir.filePath(CardFileName), stored);
    // Only the card part of the input is imported; the results part plays no role here.
    writeBytes(importDir.filePath(CardImportFileName), cards);
    const ImportOutcome outcome = importCardFile(importFolder);
    if (outcome.kind == ImportOutcome::Imported) {
        require(outcome.count >= 1 && outcome.count <= MaxCards,
                "an import brings cards the store holds");
        require(!QFileInfo::exists(importDir.filePath(CardImportFileName)), "the import is used");
    } else {
        require(outcome.kind == ImportOutcome::Failed, "an import file is there");
        require(readBytes(importDir.filePath(CardFileName)) == stored,
                "a failed import changes nothing");
    }
    return 0;
}
