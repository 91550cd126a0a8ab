#pragma once

#include "core/purchases/cardstore.h"

#include <QObject>

#include <utility>
#include <vector>

namespace kazuna {

// The home of the purchase history: every card, its check results and the card the purchase
// window shows. Windows read it and change it only through it, so that every window showing
// cards or results hears of a change; command-line jobs use it without any window.
//
// Saving goes through here alone, so that how the files are written can change in one place.
class PurchaseBook : public QObject {
    Q_OBJECT
public:
    explicit PurchaseBook(QObject* parent = nullptr);

    // Where the cards and results files are; nothing is read until load().
    void setFolder(const QString& folder);
    const QString& cardPath() const { return m_store.cardPath(); }
    const QString& resultPath() const { return m_store.resultPath(); }
    // A file that could not be read completely is kept as it is: its saves fail.
    bool cardFileKept() const { return m_store.cardFileKept(); }
    bool resultFileKept() const { return m_store.resultFileKept(); }
    // Either file is kept: nothing is saved until they are read without fault.
    bool protectedFiles() const { return m_store.protectedFiles(); }
    // How the last save went, and the file found changed on disk by it.
    CardStore::Save lastSave() const { return m_lastSave; }
    const QString& changedFile() const { return m_store.changedFile(); }
    const QString& failureReason() const { return m_store.failureReason(); }

    // The start-up import: "kazuna_MyData.txt" replaces the cards file (see importCardFile); a
    // book already loaded reads the files again.
    ImportOutcome importCardFile();

    // Reads both files afresh; the newest card becomes the current one.
    CardStore::LoadReport load();
    // Whether load() has run: windows other than the purchase window read the files only then.
    bool isLoaded() const { return m_loaded; }

    int cardCount() const { return m_store.cardCount(); }
    bool full() const { return m_store.full(); }
    const PurchaseCard& card(int i) const { return m_store.card(i); }
    const CardResult& result(int i) const { return m_store.result(i); }
    const CardStore& store() const { return m_store; }

    // The card the purchase window shows: 1..cardCount(), or cardCount() + 1 for a new card.
    int currentIndex() const { return m_store.currentIndex(); }
    void setCurrentIndex(int index);
    bool currentIsStored() const { return m_store.currentIsStored(); }
    const PurchaseCard& currentCard() const { return m_store.current(); }
    const CardResult& currentResult() const { return m_store.currentResult(); }
    // The date of the current card's first draw; invalid when it names none.
    QDate currentDrawDate() const { return m_store.drawDate(); }

    // Prizes and misses over every checked card.
    CardStore::Tally tally() const { return m_store.tally(); }

    // Which files a change could not write (each is left as it was).
    struct Written {
        bool cards = true;
        bool results = true;
    };

    // Takes the entries as the current card; a new card becomes the last one. Nothing is saved.
    void storeCard(const PurchaseCard& entries);
    // Takes back a card stored but not saved.
    CardStore::Undo undoPoint() const { return m_store.undoPoint(); }
    void undoStore(const CardStore::Undo& undo);
    // Saves the cards, every line in ascending order, with the current card marked not checked,
    // since its numbers may have changed. Cards and results are saved together or not at all.
    Written saveCurrentCard();
    // Removes the current card and saves both files; the later cards move up by one. False when
    // the current card is not a stored one.
    bool removeCurrentCard(Written* written);

    // The winning check's ranks for the current card, held until saveResults().
    void setCurrentResult(const std::array<qint64, ResultSlotCount>& codes);
    // The winning check's ranks for many cards at once (card index, result slots), held until
    // saveResults(); one change for all of them.
    using CardCodes = std::pair<int, std::array<qint64, ResultSlotCount>>;
    void setResults(const std::vector<CardCodes>& results);
    bool saveResults();

    // The program's marks on the wins: which were told, seen in the window, collected.
    const WinRecords& wins() const { return m_store.wins(); }
    // The wins (draw, card key) were told; held until the next save.
    void markTold(const std::vector<std::pair<int, QString>>& wins, bool seen);
    // The player saw the wins told; saved at once. False when nothing had to be saved or the
    // save failed.
    bool markWinsSeen();
    // The win was collected on `date`, or not (an invalid date takes the mark back); saved at
    // once. False when the wins file cannot be written (see lastSave()).
    bool setClaimed(int draw, const QString& cardKey, QDate date);

Q_SIGNALS:
    // Card `index` was removed from the book as it was at version `versionBefore` (of its
    // store); cardsChanged() and resultsChanged() follow. A view built from that version can
    // drop one row instead of building itself anew.
    void cardRemoved(int index, quint64 versionBefore);
    void cardsChanged();
    void resultsChanged();
    // The purchase window moved to another card.
    void currentChanged();
    // A win was told, seen or collected.
    void winsChanged();

private:
    Written saved(CardStore::Save save);

    CardStore m_store;
    CardStore::Save m_lastSave = CardStore::Save::Saved;
    bool m_loaded = false;
};

// What the user is told when a save of the book failed.
QString writeFailureText(const QString& path);
// The same for the last save of `book`, naming `path` when a write failed.
QString saveFailureText(const PurchaseBook& book, const QString& path);

} // namespace kazuna
