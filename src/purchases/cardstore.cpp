#include "cardstore.h"

#include "drawcalendar.h"
#include "purchasefiles.h"
#include "textrules.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <limits>

namespace kazuna {

namespace {
// A file that is there but could not be read must not be replaced by what little was read.
bool mustKeep(ReadStatus status) {
    return status != ReadStatus::Ok && status != ReadStatus::Missing;
}

// Every record of the file up to the first damaged line, one per line. The fields go straight
// into the table: a full card file holds more than a million of them.
template <class R>
ReadStatus readTable(const QString& path, std::vector<R>& table, int& line, FileStamp& stamp) {
    stamp = stampFile(path);
    const TextRead file = readDataText(path);
    line = file.line;
    if (file.status != ReadStatus::Ok)
        return file.status;
    // With one more for the spare record.
    table.reserve(mostRecords(file.text, R::FieldCount) + 1);
    const LineScan scan =
        scanLines(file.text, R::FieldCount, [&](std::span<const QStringView> fields) {
            R& record = table.emplace_back();
            for (int i = 0; i < R::FieldCount; ++i)
                record.fields[i] = leadingInteger(fields[i]);
        });
    line = scan.line;
    return scan.status;
}
} // namespace

void CardStore::setFolder(const QString& folder) {
    const QDir dir(folder);
    m_cardPath = dir.filePath(CardFileName);
    m_resultPath = dir.filePath(ResultFileName);
}

CardStore::LoadReport CardStore::load() {
    LoadReport report;
    m_cards.clear();
    m_results.clear();

    m_emptied = false;
    const ReadStatus results =
        readTable(m_resultPath, m_results, report.results.line, m_resultStamp);
    report.results.status = results;
    m_resultFileKept = report.results.kept = mustKeep(results);
    if (results == ReadStatus::Missing)
        newData2();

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

    MyMaxRec = static_cast<qint16>(count);
    index = MyMaxRec > 0 ? MyMaxRec : qint16(1);
    report.cards.count = MyMaxRec;
    report.results.count = static_cast<int>(std::min<qsizetype>(m_results.size(), MyMaxRec));

    // Results beyond the cards are not used; the spare record starts empty.
    m_cards.reserve(MyMaxRec + 1);
    m_results.reserve(MyMaxRec + 1);
    m_cards.resize(MyMaxRec);
    m_results.resize(MyMaxRec);
    ensureSlots(MyMaxRec + 1);
    return report;
}

void CardStore::ensureSlots(int slots) {
    if (slotCount() < slots) {
        m_cards.resize(slots);
        m_results.resize(slots);
    }
}

PurchaseCard& CardStore::card(int i) {
    i = std::max(i, 1);
    ensureSlots(i);
    return m_cards[i - 1];
}

const PurchaseCard& CardStore::card(int i) const {
    static const PurchaseCard none;
    return i >= 1 && i <= slotCount() ? m_cards[i - 1] : none;
}

CardResult& CardStore::result(int i) {
    i = std::max(i, 1);
    ensureSlots(i);
    return m_results[i - 1];
}

const CardResult& CardStore::result(int i) const {
    static const CardResult none;
    return i >= 1 && i <= slotCount() ? m_results[i - 1] : none;
}

void CardStore::SetData(const PurchaseCard& entries) {
    ensureSlots(MyMaxRec + 1);
    PurchaseCard& c = current();
    c = entries;
    c.field(PurchaseCard::Number) = index;
    if (index > MyMaxRec) {
        MyMaxRec = index;
        ensureSlots(MyMaxRec + 1);
    }
}

void CardStore::Data_Sort() {
    for (int i = 1; i <= MyMaxRec; ++i) {
        PurchaseCard& c = card(i);
        for (int k = 1; k <= CardLineCount; ++k) {
            CardLine line = c.line(k);
            line.sort();
            c.setLine(k, line);
        }
    }
}

QByteArray CardStore::fileText(bool cards) const {
    const int fields = cards ? PurchaseCard::FieldCount : CardResult::FieldCount;
    std::vector<qint64> values;
    values.reserve(std::size_t(MyMaxRec) * fields);
    for (int i = 1; i <= MyMaxRec; ++i) {
        const qint64* record = cards ? card(i).fields.data() : result(i).fields.data();
        values.insert(values.end(), record, record + fields);
    }
    return numberRecordsText(values, fields);
}

CardStore::Save CardStore::save() {
    m_changedFile.clear();
    if (protectedFiles())
        return Save::Protected;
    std::vector<FileChange> changes;
    if (m_emptied) {
        changes.push_back({m_cardPath, std::nullopt, m_cardStamp});
        changes.push_back({m_resultPath, std::nullopt, m_resultStamp});
    } else {
        // No cards file is made before the first card.
        if (MyMaxRec > 0 || m_cardStamp.exists)
            changes.push_back({m_cardPath, fileText(true), m_cardStamp});
        changes.push_back({m_resultPath, fileText(false), m_resultStamp});
    }
    const SaveOutcome outcome = saveTogether(changes);
    switch (outcome.result) {
    case SaveResult::Saved:
    case SaveResult::Unchanged:
        for (std::size_t i = 0; i < changes.size(); ++i) {
            FileStamp& stamp = changes[i].path == m_cardPath ? m_cardStamp : m_resultStamp;
            stamp = outcome.written[i];
        }
        m_emptied = false;
        return Save::Saved;
    case SaveResult::ChangedOnDisk:
        m_changedFile = outcome.changedFile;
        return Save::ChangedOnDisk;
    case SaveResult::Failed:
        break;
    }
    return Save::Failed;
}

bool CardStore::File1_Add() {
    const bool ok = save() == Save::Saved;
    // The spare record starts afresh for the next new card.
    card(MyMaxRec + 1) = PurchaseCard{};
    return ok;
}

bool CardStore::File2_Add() {
    return save() == Save::Saved;
}

void CardStore::newData2() {
    std::fill(m_results.begin(), m_results.end(), CardResult{});
}

void CardStore::SetData2(qint64 pType, const std::array<qint64, ResultSlotCount>& codes) {
    CardResult& r = currentResult();
    r = CardResult{};
    r.field(CardResult::Number) = index;
    r.field(CardResult::Checked) = 1;
    r.field(CardResult::PType) = pType;
    for (int k = 0; k < ResultSlotCount; ++k)
        r.field(CardResult::FirstCode + k) = codes[k];
}

void CardStore::ResetData2() {
    CardResult& r = currentResult();
    r.field(CardResult::Checked) = 0;
    for (int k = 0; k < ResultSlotCount; ++k)
        r.field(CardResult::FirstCode + k) = 0;
}

bool CardStore::TableData_Clear() {
    if (!currentIsStored())
        return false;
    for (int i = index; i < MyMaxRec; ++i) {
        card(i) = card(i + 1);
        result(i) = result(i + 1);
    }
    --MyMaxRec;
    m_cards.resize(MyMaxRec);
    m_results.resize(MyMaxRec);
    ensureSlots(MyMaxRec + 1);
    m_emptied = MyMaxRec == 0;
    return true;
}

CardStore::Tally CardStore::GetLoto() const {
    Tally t;
    for (int slot = 1; slot <= ResultSlotCount; ++slot) {
        for (int i = 1; i <= MyMaxRec; ++i) {
            const CardResult& r = result(i);
            if (!r.checked())
                continue;
            const qint64 code = r.code(slot);
            if (code >= 1 && code <= 5)
                ++t.loto[code - 1];
            else if (code == 6 && t.dedi6 < std::numeric_limits<qint16>::max())
                ++t.dedi6;
        }
    }
    return t;
}

QDate CardStore::SetLuckyDay() const {
    // The real schedule: draws skip the New Year holidays and run twice a week since draw 543,
    // so counting whole weeks from draw 1 would be wrong for most cards.
    const qint64 draw = current().field(PurchaseCard::Draw);
    if (draw < 1 || draw > std::numeric_limits<int>::max())
        return {};
    return DrawCalendar::dateOf(static_cast<int>(draw));
}

} // namespace kazuna
