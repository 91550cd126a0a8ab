/*
 * Wraps a CardStore so that every change to the cards, results or win marks is followed by the
 * signals the windows listen for. Each save goes through saved(), which keeps the outcome in
 * m_lastSave, and saveFailureText() turns that outcome into the message for the user. Nothing is
 * read until load() runs, and importCardFile() reloads only a book that has already been loaded.
 */
#include "core/purchases/purchasebook.h"

#include "core/purchases/purchasefiles.h"

#include <QFileInfo>

namespace kazuna {

namespace {
// The check type every result written by the winning check carries.
constexpr qint64 CheckedByCard = 1;
} // namespace

PurchaseBook::PurchaseBook(QObject* parent) : QObject(parent) {}

void PurchaseBook::setFolder(const QString& folder) {
    m_store.setFolder(folder);
}

CardStore::LoadReport PurchaseBook::load() {
    const CardStore::LoadReport report = m_store.load();
    // Set before the signals, so that handlers asking isLoaded() already see the files as read.
    m_loaded = true;
    Q_EMIT cardsChanged();
    Q_EMIT resultsChanged();
    Q_EMIT currentChanged();
    return report;
}

ImportOutcome PurchaseBook::importCardFile() {
    const ImportOutcome outcome =
        kazuna::importCardFile(QFileInfo(m_store.cardPath()).absolutePath());
    // A book not yet loaded reads the imported file at its first load().
    if (outcome.kind == ImportOutcome::Imported && m_loaded)
        load();
    return outcome;
}

void PurchaseBook::setCurrentIndex(int index) {
    if (index == m_store.currentIndex())
        return;
    m_store.setCurrentIndex(index);
    Q_EMIT currentChanged();
}

void PurchaseBook::storeCard(const PurchaseCard& entries) {
    m_store.storeCard(entries);
    Q_EMIT cardsChanged();
}

void PurchaseBook::undoStore(const CardStore::Undo& undo) {
    m_store.undo(undo);
    Q_EMIT cardsChanged();
}

// Cards and results are saved as one unit, so both flags always match.
PurchaseBook::Written PurchaseBook::saved(CardStore::Save save) {
    m_lastSave = save;
    const bool ok = save == CardStore::Save::Saved;
    return {ok, ok};
}

PurchaseBook::Written PurchaseBook::saveCurrentCard() {
    // Sorted first, so the undo point taken next already holds the sorted lines.
    m_store.sortLines();
    const CardStore::Undo before = m_store.undoPoint();
    m_store.resetResult();
    const Written written = saved(m_store.save());
    // The spare record starts afresh for the next new card.
    if (written.cards)
        m_store.card(m_store.cardCount() + 1) = PurchaseCard{};
    else
        m_store.currentResult() = before.result;
    Q_EMIT cardsChanged();
    Q_EMIT resultsChanged();
    return written;
}

bool PurchaseBook::removeCurrentCard(Written* written) {
    const int index = m_store.currentIndex();
    // Taken before the removal, so cardRemoved names the version that existing views were built
    // from.
    const quint64 before = m_store.version();
    if (!m_store.removeCurrent())
        return false;
    // With the last card gone both files go.
    const Written w = saved(m_store.save());
    if (written)
        *written = w;
    // Sent whatever the save gave, since the card is already gone from memory.
    Q_EMIT cardRemoved(index, before);
    Q_EMIT cardsChanged();
    Q_EMIT resultsChanged();
    return true;
}

void PurchaseBook::setCurrentResult(const std::array<qint64, ResultSlotCount>& codes) {
    m_store.setResult(CheckedByCard, codes);
    Q_EMIT resultsChanged();
}

void PurchaseBook::setResults(const std::vector<CardCodes>& results) {
    for (const auto& [card, codes] : results)
        if (card >= 1 && card <= m_store.cardCount())
            m_store.setResultOf(card, CheckedByCard, codes);
    Q_EMIT resultsChanged();
}

bool PurchaseBook::saveResults() {
    return saved(m_store.save()).results;
}

void PurchaseBook::markTold(const std::vector<std::pair<int, QString>>& wins, bool seen) {
    bool any = false;
    for (const auto& [draw, card] : wins)
        any = m_store.wins().addTold(draw, card, seen) || any;
    if (any)
        Q_EMIT winsChanged();
}

bool PurchaseBook::markWinsSeen() {
    if (!m_store.wins().markAllSeen())
        return false;
    Q_EMIT winsChanged();
    return saved(m_store.save()).results;
}

bool PurchaseBook::setClaimed(int draw, const QString& cardKey, QDate date) {
    if (m_store.wins().kept()) {
        // Recorded so that saveFailureText reports the protected files rather than a write
        // failure.
        m_lastSave = CardStore::Save::Protected;
        return false;
    }
    // A copy of the marks, put back when the save fails.
    const WinRecords before = m_store.wins();
    m_store.wins().setClaimed(draw, cardKey, date);
    if (!saved(m_store.save()).results) {
        // What is shown stays what the file holds.
        m_store.wins() = before;
        return false;
    }
    Q_EMIT winsChanged();
    return true;
}

QString saveFailureText(const PurchaseBook& book, const QString& path) {
    switch (book.lastSave()) {
    case CardStore::Save::Saved:
        return {};
    case CardStore::Save::Protected:
        return QStringLiteral("購入データのファイルを正しく読み込めなかったため、"
                              "照合結果を保存しませんでした。");
    case CardStore::Save::ChangedOnDisk:
        return QStringLiteral("「%1」がほかで書き換えられていたため、保存しませんでした。\n"
                              "ファイルを読み込み直します。")
            .arg(book.changedFile());
    case CardStore::Save::Failed:
        break;
    }
    if (!book.failureReason().isEmpty())
        return writeFailureText(path) + QLatin1Char('\n') + book.failureReason();
    return writeFailureText(path);
}

QString writeFailureText(const QString& path) {
    return QStringLiteral("「%1」に書き込めませんでした。\nファイルは元のままです。")
        .arg(QFileInfo(path).fileName());
}

} // namespace kazuna
