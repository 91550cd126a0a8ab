#include "purchasebook.h"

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
    Q_EMIT cardsChanged();
    Q_EMIT resultsChanged();
    Q_EMIT currentChanged();
    return report;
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

PurchaseBook::Written PurchaseBook::saveCurrentCard() {
    Written written;
    m_store.sortLines();
    written.cards = m_store.saveCards();
    Q_EMIT cardsChanged();
    // Results written after a failed card save would belong to cards that are not on disk.
    if (!written.cards)
        return written;
    m_store.resetResult();
    written.results = m_store.saveResults();
    Q_EMIT resultsChanged();
    return written;
}

bool PurchaseBook::removeCurrentCard(Written* written) {
    if (!m_store.removeCurrent())
        return false;
    Written w;
    // With the last card gone the files are gone too; there is nothing left to write.
    w.cards = !QFileInfo::exists(m_store.cardPath()) || m_store.saveCards();
    // A results file rewritten after a failed card file would pair results with the wrong cards.
    if (w.cards && QFileInfo::exists(m_store.resultPath()))
        w.results = m_store.saveResults();
    if (written)
        *written = w;
    Q_EMIT cardsChanged();
    Q_EMIT resultsChanged();
    return true;
}

void PurchaseBook::setCurrentResult(const std::array<qint64, ResultSlotCount>& codes) {
    m_store.setResult(CheckedByCard, codes);
    Q_EMIT resultsChanged();
}

bool PurchaseBook::saveResults() {
    return m_store.saveResults();
}

QString writeFailureText(const QString& path) {
    return QStringLiteral("「%1」に書き込めませんでした。\nファイルは元のままです。")
        .arg(QFileInfo(path).fileName());
}

} // namespace kazuna
