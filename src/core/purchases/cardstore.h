#pragma once

#include "core/common/recordfile.h"
#include "core/common/safesave.h"
#include "core/purchases/purchasecard.h"
#include "core/purchases/winrecords.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace kazuna {

// The storage behind the purchase book: the cards table and the results table, both 1-based with
// one spare record after the last card (where a new card is built), the current card, and the
// two files they are saved to. Every change is saved by rewriting a whole file.
//
// Each line of either file is one record. A file that exists but cannot be read completely
// (unreadable, not text, a damaged line, more cards than the table holds) is never written over
// or deleted, so a fault in the file cannot turn into lost cards; its writes fail instead. The
// other file is then kept as well, since results belong to the cards by position.
//
// The two files are saved together as one unit (see saveTogether), and only while each is still
// what was read: a file changed by something else meanwhile is not written over.
class CardStore {
public:
    // Sets the two file paths inside `folder`.
    void setFolder(const QString& folder);
    const QString& cardPath() const { return m_cardPath; }
    // The results file could not be read and is left untouched: removing a card would shift
    // every later card away from its results, so deletion is refused meanwhile.
    bool resultFileKept() const { return m_resultFileKept; }
    bool cardFileKept() const { return m_cardFileKept; }
    const QString& resultPath() const { return m_resultPath; }

    struct FileLoad {
        ReadStatus status = ReadStatus::Missing;
        int count = 0;        // records kept
        bool kept = false;    // the file is protected from writes
        bool tooMany = false; // more than MaxCards cards
        int line = 0;         // the damaged line
    };
    struct LoadReport {
        FileLoad cards;
        FileLoad results;
        WinRecords::Load wins;
    };
    // Reads both files. The newest card becomes current; with no cards, index 1 (a new card).
    LoadReport load();

    int cardCount() const { return m_cardCount; }
    // The card shown; cardCount() + 1 while a new card is entered.
    int currentIndex() const { return m_index; }
    void setCurrentIndex(int index) { m_index = static_cast<qint16>(index); }

    bool currentIsStored() const { return m_index >= 1 && m_index <= m_cardCount; }
    bool full() const { return m_cardCount >= MaxCards; }

    // Adds a stored card (and its results) after the last one; for building a store in memory.
    void append(const PurchaseCard& card, const CardResult& result = {});

    // Records 1..cardCount() + 1 (and any the table was grown to).
    int slotCount() const { return static_cast<int>(m_cards.size()); }
    PurchaseCard& card(int i);
    const PurchaseCard& card(int i) const;
    CardResult& result(int i);
    const CardResult& result(int i) const;
    PurchaseCard& current() { return card(m_index); }
    const PurchaseCard& current() const { return card(m_index); }
    CardResult& currentResult() { return result(m_index); }
    const CardResult& currentResult() const { return result(m_index); }

    // Stores the window's entries as the current card, field 1 = the current index; a new card
    // (index beyond cardCount()) becomes the last stored card.
    void storeCard(const PurchaseCard& entries);
    // Sorts the numbers of every line of every card; cards keep their order.
    void sortLines();
    // The current card and the count as they were, to take back a card that was stored but then
    // not registered after all.
    struct Undo {
        PurchaseCard card;
        CardResult result;
        qint16 count = 0;
    };
    Undo undoPoint() const { return {current(), currentResult(), m_cardCount}; }
    void undo(const Undo& u) {
        markCardsChanged();
        current() = u.card;
        currentResult() = u.result;
        m_cardCount = u.count;
    }

    enum class Save { Saved, Protected, ChangedOnDisk, Failed };
    // Saves the cards and the results (records 1..cardCount()) together; after the last card was
    // deleted, removes both files. Anything but Saved leaves both files as they were.
    Save save();
    // The file that was found changed by the last save.
    const QString& changedFile() const { return m_changedFile; }
    // Why the last save failed (read-only file or folder, no backup, the system's reason).
    const QString& failureReason() const { return m_failureReason; }
    // Either file is kept from writes (see above).
    bool protectedFiles() const { return m_cardFileKept || m_resultFileKept; }
    // Both save the pair; saveCards() also clears the spare record. False when not saved.
    bool saveCards();
    bool saveResults();

    // The program's own marks on the wins (told, seen, collected), saved with the cards and
    // results as one unit. A wins file that could not be read is kept in place by every save.
    const WinRecords& wins() const { return m_wins; }
    WinRecords& wins() {
        markChanged();
        return m_wins;
    }

    // Every results record becomes "not checked".
    void clearResults();
    // The current card's results as handed over by the winning check.
    void setResult(qint64 checkType, const std::array<qint64, ResultSlotCount>& codes);
    // The same for stored card i.
    void setResultOf(int i, qint64 checkType, const std::array<qint64, ResultSlotCount>& codes);
    // The current card becomes not checked; its card number, check type and reserved fields stay.
    void resetResult();

    // Removes the current card, moving the later cards (and their results) up by one; field 1
    // is not renumbered. Removing the last card deletes both files. False when the current card
    // is not a stored one.
    bool removeCurrent();

    struct Tally {
        std::array<qint64, 5> prizes{}; // slots holding a 1st..5th prize
        qint16 noPrize = 0;             // slots holding no prize (stops at the 16-bit limit)
    };
    // Over the result slots of every checked card.
    Tally tally() const;

    // The date of the current card's draw; invalid when the card names no draw.
    QDate drawDate() const;

    // Changes whenever the stored cards (or their number) may have changed, and is never the
    // same for two different states of any two stores of the run: whatever is worked out from
    // the cards alone can be kept until it changes.
    quint64 cardsVersion() const { return m_cardsVersion; }
    // The same for anything the store holds: cards, results and the marks on the wins.
    quint64 version() const { return m_version; }
    // A hash of what the player entered on stored card i (every field but its position), stable
    // across runs and builds: the cards' keys are made from it. Kept until the card changes.
    quint64 cardHash(int i) const;

private:
    void ensureSlots(int slots);
    void markCardsChanged();
    void markChanged();
    void forgetHash(int i);
    ContentPieces filePieces(bool cards) const;

    QString m_cardPath;
    QString m_resultPath;
    bool m_cardFileKept = false;
    bool m_resultFileKept = false;
    bool m_emptied = false; // the last card was deleted: the next save removes both files
    // The cards may differ from the cards file as last read or saved. While they do not, a save
    // of the results leaves the cards file in place (checked and backed up, not rewritten):
    // checking every card would otherwise rewrite a file of 32,766 unchanged cards.
    bool m_cardsChanged = true;
    quint64 m_cardsVersion = 0;
    quint64 m_version = 0;
    FileStamp m_cardStamp;
    FileStamp m_resultStamp;
    QString m_changedFile;
    QString m_failureReason;
    WinRecords m_wins;
    std::vector<PurchaseCard> m_cards;
    // cardHash() of each record, 0 until asked for; follows m_cards through every change.
    mutable std::vector<quint64> m_hashes;
    std::vector<CardResult> m_results;
    qint16 m_cardCount = 0;
    qint16 m_index = 1;
};

} // namespace kazuna
