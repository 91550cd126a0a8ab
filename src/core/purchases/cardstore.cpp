#include "core/purchases/cardstore.h"

#include "core/common/textrules.h"
#include "core/draws/drawcalendar.h"
#include "core/purchases/purchasefiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <limits>

namespace kazuna {

namespace {
// A file that is there but could not be read must not be replaced by what little was read.
bool mustKeep(ReadStatus status) {
    return status != ReadStatus::Ok && status != ReadStatus::Missing;
}

// The records of `bytes` as our saves write them (see readPlainRecords) into `table`; false when
// the bytes are anything else. Room is made for as many records as the bytes can hold (a record
// takes at least a digit and a separator a field), and one more for the spare record: room never
// touched costs no memory, and each record is read straight into its place.
template <class R> bool readPlainTable(const QByteArray& bytes, std::vector<R>& table) {
    table.reserve(std::size_t(bytes.size()) / std::size_t(2 * R::FieldCount) + 2);
    return readPlainRecordsInPlace(
        bytes, R::FieldCount, [&table] { return table.emplace_back().fields.data(); },
        [] { return true; });
}

// Every record of the file up to the first damaged line, one per line. The fields go straight
// into the table: a full card file holds more than a million of them.
template <class R>
ReadStatus readTable(const QString& path, std::vector<R>& table, int& line, FileStamp& stamp) {
    DataRead file = readDataBytes(path, true);
    stamp = file.stamp ? *file.stamp : stampFile(path);
    line = file.line;
    if (file.status != ReadStatus::Ok)
        return file.status;
    table.clear();
    if (readPlainTable(file.bytes, table))
        return ReadStatus::Ok;
    // Not as our saves write it: the general reader, with every rule.
    table.clear();
    checkDataContent(file);
    line = file.line;
    if (file.status != ReadStatus::Ok)
        return file.status;
    const LineScan scan =
        scanLines(file.text(), R::FieldCount, [&](std::span<const QStringView> fields) {
            R& record = table.emplace_back();
            for (int i = 0; i < R::FieldCount; ++i)
                record.fields[i] = leadingInteger(fields[i]);
        });
    line = scan.line;
    return scan.status;
}
} // namespace

namespace {
// splitmix64's finaliser: every bit of a field reaches every bit of the result.
constexpr quint64 mixed(quint64 x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The fields mixed one by one and chained by position: stable across runs and builds, unlike
// qHash (the keys made from it are stored in the wins file).
quint64 fieldHash(const PurchaseCard& card) {
    quint64 h = 0x9e3779b97f4a7c15ULL;
    for (int f = PurchaseCard::Number + 1; f <= PurchaseCard::FieldCount; ++f)
        h = (h ^ mixed(static_cast<quint64>(card.field(f)) + quint64(f))) * 0x100000001b3ULL;
    return mixed(h);
}
} // namespace

quint64 CardStore::cardHash(int i) const {
    if (i < 1 || i > slotCount())
        return fieldHash(PurchaseCard{});
    m_hashes.resize(m_cards.size(), 0);
    quint64& h = m_hashes[std::size_t(i - 1)];
    if (h == 0)
        h = fieldHash(m_cards[std::size_t(i - 1)]);
    return h;
}

void CardStore::forgetHash(int i) {
    if (i >= 1 && std::size_t(i) <= m_hashes.size())
        m_hashes[std::size_t(i - 1)] = 0;
}

namespace {
std::atomic<quint64> versions{0};
} // namespace

void CardStore::markCardsChanged() {
    m_cardsChanged = true;
    m_cardsVersion = ++versions;
    m_version = m_cardsVersion;
}

void CardStore::markChanged() {
    m_version = ++versions;
}

void CardStore::setFolder(const QString& folder) {
    const QDir dir(folder);
    m_cardPath = dir.filePath(CardFileName);
    m_resultPath = dir.filePath(ResultFileName);
    m_wins.setPath(dir.filePath(WinFileName));
}

CardStore::LoadReport CardStore::load() {
    LoadReport report;
    report.wins = m_wins.load();
    // The lines are sorted as they are read: the first save writes the cards as shown.
    markCardsChanged();
    m_cards.clear();
    m_results.clear();
    m_hashes.clear();

    m_emptied = false;
    const ReadStatus results =
        readTable(m_resultPath, m_results, report.results.line, m_resultStamp);
    report.results.status = results;
    m_resultFileKept = report.results.kept = mustKeep(results);
    if (results == ReadStatus::Missing)
        clearResults();

    const ReadStatus cards = readTable(m_cardPath, m_cards, report.cards.line, m_cardStamp);
    report.cards.status = cards;
    m_cardFileKept = report.cards.kept = mustKeep(cards);
    const qsizetype count = std::min<qsizetype>(m_cards.size(), MaxCards);
    if (qsizetype(m_cards.size()) > MaxCards)
        m_cardFileKept = report.cards.kept = report.cards.tooMany = true;
    // Results belong to the cards by position: rewritten without all of their cards, they
    // would be cut down to the cards that could be read, or to none.
    if (m_cardFileKept)
        m_resultFileKept = true;
    // And cards saved beside results that could not be read would lose their pairing the same
    // way once a card is deleted or added.
    if (m_resultFileKept)
        m_cardFileKept = true;

    m_cardCount = static_cast<qint16>(count);
    m_index = m_cardCount > 0 ? m_cardCount : qint16(1);
    report.cards.count = m_cardCount;
    report.results.count = static_cast<int>(std::min<qsizetype>(m_results.size(), m_cardCount));

    // Results beyond the cards are not used; the spare record starts empty.
    m_cards.reserve(m_cardCount + 1);
    m_results.reserve(m_cardCount + 1);
    m_cards.resize(m_cardCount);
    m_results.resize(m_cardCount);
    ensureSlots(m_cardCount + 1);
    return report;
}

void CardStore::append(const PurchaseCard& card, const CardResult& result) {
    markCardsChanged();
    ensureSlots(m_cardCount + 1);
    m_cards[m_cardCount] = card;
    forgetHash(m_cardCount + 1);
    m_results[m_cardCount] = result;
    ++m_cardCount;
    ensureSlots(m_cardCount + 1);
}

void CardStore::ensureSlots(int slots) {
    if (slotCount() < slots) {
        m_cards.resize(slots);
        m_results.resize(slots);
    }
}

PurchaseCard& CardStore::card(int i) {
    // Whoever takes a card to change it may change it.
    markCardsChanged();
    i = std::max(i, 1);
    ensureSlots(i);
    forgetHash(i);
    return m_cards[i - 1];
}

const PurchaseCard& CardStore::card(int i) const {
    static const PurchaseCard none;
    return i >= 1 && i <= slotCount() ? m_cards[i - 1] : none;
}

CardResult& CardStore::result(int i) {
    // Whoever takes a result to change it may change it.
    markChanged();
    i = std::max(i, 1);
    ensureSlots(i);
    return m_results[i - 1];
}

const CardResult& CardStore::result(int i) const {
    static const CardResult none;
    return i >= 1 && i <= slotCount() ? m_results[i - 1] : none;
}

void CardStore::storeCard(const PurchaseCard& entries) {
    ensureSlots(m_cardCount + 1);
    PurchaseCard& c = current();
    c = entries;
    c.field(PurchaseCard::Number) = m_index;
    if (m_index > m_cardCount) {
        m_cardCount = m_index;
        ensureSlots(m_cardCount + 1);
    }
}

void CardStore::sortLines() {
    // Only a card with a line out of order is changed: the others keep their hashes and do not
    // count as changed cards (a registration sorts every stored card).
    for (int i = 1; i <= m_cardCount; ++i) {
        const PurchaseCard& stored = m_cards[std::size_t(i - 1)];
        for (int k = 1; k <= CardLineCount; ++k) {
            CardLine line = stored.line(k);
            const CardLine before = line;
            line.sort();
            if (line.numbers != before.numbers)
                card(i).setLine(k, line);
        }
    }
}

ContentPieces CardStore::filePieces(bool cards) const {
    // Written as it is made: the texts of both files held at once beside the cards would be the
    // largest use of memory a save makes.
    const int fields = cards ? PurchaseCard::FieldCount : CardResult::FieldCount;
    return numberRecordsPieces(m_cardCount, fields, [this, cards](qsizetype i) {
        return cards ? card(int(i) + 1).fields.data() : result(int(i) + 1).fields.data();
    });
}

CardStore::Save CardStore::save() {
    m_changedFile.clear();
    m_failureReason.clear();
    if (protectedFiles())
        return Save::Protected;
    std::vector<FileChange> changes;
    if (m_emptied) {
        changes.push_back({m_cardPath, std::nullopt, m_cardStamp});
        changes.push_back({m_resultPath, std::nullopt, m_resultStamp});
    } else {
        // No cards file is made before the first card.
        if (!m_cardsChanged && m_cardStamp.exists)
            changes.push_back({m_cardPath, std::nullopt, m_cardStamp, FileChange::Keep});
        else if (m_cardCount > 0 || m_cardStamp.exists)
            changes.push_back({m_cardPath, std::nullopt, m_cardStamp, FileChange::Write,
                               [this] { return filePieces(true); }});
        changes.push_back({m_resultPath, std::nullopt, m_resultStamp, FileChange::Write,
                           [this] { return filePieces(false); }});
    }
    // The marks go with the cards they name. A damaged wins file takes no part: it is neither
    // written nor allowed to stop the cards from being saved.
    if (!m_wins.kept() && m_wins.changed())
        changes.push_back({m_wins.path(), m_wins.text(), m_wins.stamp()});
    else if (!m_wins.kept() && m_wins.stamp().exists)
        changes.push_back({m_wins.path(), std::nullopt, m_wins.stamp(), FileChange::Keep});
    const SaveOutcome outcome = saveTogether(changes);
    switch (outcome.result) {
    case SaveResult::Saved:
    case SaveResult::Unchanged:
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (changes[i].path == m_wins.path()) {
                if (changes[i].kind == FileChange::Write)
                    m_wins.setSaved(outcome.written[i]);
                continue;
            }
            FileStamp& stamp = changes[i].path == m_cardPath ? m_cardStamp : m_resultStamp;
            stamp = outcome.written[i];
        }
        m_emptied = false;
        m_cardsChanged = false;
        return Save::Saved;
    case SaveResult::ChangedOnDisk:
        m_changedFile = outcome.changedFile;
        return Save::ChangedOnDisk;
    case SaveResult::Failed:
        m_failureReason = outcome.error;
        break;
    }
    return Save::Failed;
}

bool CardStore::saveCards() {
    const bool ok = save() == Save::Saved;
    // The spare record starts afresh for the next new card (beyond the stored cards: not a
    // change of the cards).
    ensureSlots(m_cardCount + 1);
    m_cards[std::size_t(m_cardCount)] = PurchaseCard{};
    forgetHash(m_cardCount + 1);
    return ok;
}

bool CardStore::saveResults() {
    return save() == Save::Saved;
}

void CardStore::clearResults() {
    markChanged();
    std::fill(m_results.begin(), m_results.end(), CardResult{});
}

void CardStore::setResult(qint64 checkType, const std::array<qint64, ResultSlotCount>& codes) {
    setResultOf(m_index, checkType, codes);
}

void CardStore::setResultOf(int i, qint64 checkType,
                            const std::array<qint64, ResultSlotCount>& codes) {
    CardResult& r = result(i);
    r = CardResult{};
    r.field(CardResult::Number) = i;
    r.field(CardResult::Checked) = 1;
    r.field(CardResult::CheckType) = checkType;
    for (int k = 0; k < ResultSlotCount; ++k)
        r.field(CardResult::FirstCode + k) = codes[k];
}

void CardStore::resetResult() {
    CardResult& r = currentResult();
    r.field(CardResult::Checked) = 0;
    for (int k = 0; k < ResultSlotCount; ++k)
        r.field(CardResult::FirstCode + k) = 0;
}

bool CardStore::removeCurrent() {
    if (!currentIsStored())
        return false;
    markCardsChanged();
    // The cards after it move up one place, in one move of each table.
    ensureSlots(m_cardCount);
    std::move(m_cards.begin() + m_index, m_cards.begin() + m_cardCount,
              m_cards.begin() + (m_index - 1));
    std::move(m_results.begin() + m_index, m_results.begin() + m_cardCount,
              m_results.begin() + (m_index - 1));
    if (std::size_t(m_index - 1) < m_hashes.size())
        m_hashes.erase(m_hashes.begin() + (m_index - 1));
    --m_cardCount;
    m_cards.resize(m_cardCount);
    m_results.resize(m_cardCount);
    if (m_hashes.size() > std::size_t(m_cardCount))
        m_hashes.resize(std::size_t(m_cardCount));
    ensureSlots(m_cardCount + 1);
    m_emptied = m_cardCount == 0;
    return true;
}

CardStore::Tally CardStore::tally() const {
    // One pass over the results, card by card: the window showing it asks after every change.
    Tally t;
    qint64 noPrize = 0;
    const std::size_t count = std::min(std::size_t(m_cardCount), m_results.size());
    for (std::size_t i = 0; i < count; ++i) {
        const CardResult& r = m_results[i];
        if (!r.checked())
            continue;
        for (int slot = 1; slot <= ResultSlotCount; ++slot) {
            const qint64 code = r.code(slot);
            if (code >= 1 && code <= 5)
                ++t.prizes[std::size_t(code - 1)];
            else if (code == 6)
                ++noPrize;
        }
    }
    t.noPrize = qint16(std::min<qint64>(noPrize, std::numeric_limits<qint16>::max()));
    return t;
}

QDate CardStore::drawDate() const {
    // The real schedule: draws skip the New Year holidays and run twice a week since draw 543,
    // so counting whole weeks from draw 1 would be wrong for most cards.
    const qint64 draw = current().field(PurchaseCard::Draw);
    if (draw < 1 || draw > std::numeric_limits<int>::max())
        return {};
    return DrawCalendar::dateOf(static_cast<int>(draw));
}

} // namespace kazuna
