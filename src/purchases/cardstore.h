#pragma once

#include "purchasecard.h"
#include "recordfile.h"
#include "safesave.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace kazuna {

// The purchase history while the purchase window is open: the cards table and the results table,
// both 1-based with one spare record after the last card (where a new card is built), the
// current card, and the two files they are saved to. Every change is saved by rewriting a whole
// file.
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
    // Card numbers and indexes are 16-bit; the spare record needs the last one.
    static constexpr int MaxCards = 32766;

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
    };
    // Reads both files. The newest card becomes current; with no cards, index 1 (a new card).
    LoadReport load();

    qint16 MyMaxRec = 0;
    // The card shown; MyMaxRec + 1 while a new card is entered.
    qint16 index = 1;

    bool currentIsStored() const { return index >= 1 && index <= MyMaxRec; }
    bool full() const { return MyMaxRec >= MaxCards; }

    // Records 1..MyMaxRec + 1 (and any the table was grown to).
    int slotCount() const { return static_cast<int>(m_cards.size()); }
    PurchaseCard& card(int i);
    const PurchaseCard& card(int i) const;
    CardResult& result(int i);
    const CardResult& result(int i) const;
    PurchaseCard& current() { return card(index); }
    const PurchaseCard& current() const { return card(index); }
    CardResult& currentResult() { return result(index); }

    // Stores the window's entries as the current card, field 1 = the current index; a new card
    // (index beyond MyMaxRec) becomes the last stored card.
    void SetData(const PurchaseCard& entries);
    // Sorts the numbers of every line of every card; cards keep their order.
    void Data_Sort();
    enum class Save { Saved, Protected, ChangedOnDisk, Failed };
    // Saves the cards and the results (records 1..MyMaxRec) together; after the last card was
    // deleted, removes both files. Anything but Saved leaves both files as they were.
    Save save();
    // The file that was found changed by the last save.
    const QString& changedFile() const { return m_changedFile; }
    // Either file is kept from writes (see above).
    bool protectedFiles() const { return m_cardFileKept || m_resultFileKept; }
    // The old names of the save: both save the pair. False when it was not saved.
    bool File1_Add();
    bool File2_Add();

    // Every results record becomes "not checked".
    void newData2();
    // The current card's results as handed over by the winning check.
    void SetData2(qint64 pType, const std::array<qint64, ResultSlotCount>& codes);
    // The current card becomes not checked; its card number, check type and reserved fields stay.
    void ResetData2();

    // Removes the current card, moving the later cards (and their results) up by one; field 1
    // is not renumbered. Removing the last card deletes both files. False when the current card
    // is not a stored one.
    bool TableData_Clear();

    struct Tally {
        std::array<qint64, 5> loto{}; // slots holding a 1st..5th prize
        qint16 dedi6 = 0;             // slots holding no prize (stops at the 16-bit limit)
    };
    // Over the result slots of every checked card.
    Tally GetLoto() const;

    // The date of the current card's draw; invalid when the card names no draw.
    QDate SetLuckyDay() const;
    // The current print card's numbers as the printout writes them.
    PrintNumbers MyBuyNum_Sel(int cardIndex) const { return printNumbers(card(cardIndex)); }

private:
    void ensureSlots(int slots);
    QByteArray fileText(bool cards) const;

    QString m_cardPath;
    QString m_resultPath;
    bool m_cardFileKept = false;
    bool m_resultFileKept = false;
    bool m_emptied = false; // the last card was deleted: the next save removes both files
    FileStamp m_cardStamp;
    FileStamp m_resultStamp;
    QString m_changedFile;
    std::vector<PurchaseCard> m_cards;
    std::vector<CardResult> m_results;
};

} // namespace kazuna
