/*
 * Keeps win marks: for each (draw, card key) pair, a seen flag and an optional claim date, read
 * from and written to comma-separated lines. cardKeys derives the card keys from the cards'
 * hashes: 16 hex digits, with "-n" added for the n-th card sharing a hash. The keys are cached and
 * are renumbered only around a small change. WinRecords holds the marks in a vector, with a hash
 * index from (draw, key) to the vector position that add and reindex keep in step. Edits set
 * m_changed until setSaved. A load that was neither Ok nor Missing sets m_kept, which makes
 * addTold and setClaimed refuse.
 */
#include "core/purchases/winrecords.h"

#include "core/purchases/cardstore.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace kazuna {

namespace {
const QString DateFormat = QStringLiteral("yyyy/MM/dd");

// Sixteen lower-case hexadecimal digits.
QString hexKey(quint64 h) {
    static constexpr char16_t Digits[] = u"0123456789abcdef";
    QString key(16, Qt::Uninitialized);
    QChar* out = key.data();
    // The digits are filled from the right, lowest nibble last, so 0x1f gives fifteen "0"s ending
    // in "1f" padded to 16.
    for (int i = 15; i >= 0; --i, h >>= 4)
        out[i] = QChar(Digits[h & 0xf]);
    return key;
}

// A valid key is exactly 16 lower-case hex digits, optionally followed by "-n" with n ≥ 2. Writing
// n with a sign or leading zeros ("-02", "-+2") fails the final comparison, and "-1" fails n ≥ 2.
bool validKey(QStringView key) {
    const QStringView hash = key.left(16);
    if (hash.size() != 16)
        return false;
    for (QChar c : hash)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    if (key.size() == 16)
        return true;
    bool ok = false;
    const int n = key.mid(17).toInt(&ok);
    return key[16] == u'-' && ok && n >= 2 && key.mid(17) == QString::number(n);
}
} // namespace

namespace {
// The first card of a hash gets the bare hash. Later cards with that hash get "-2", "-3" and so
// on.
QString numberedKey(quint64 hash, int occurrence) {
    QString key = hexKey(hash);
    if (occurrence > 1)
        key += u'-' + QString::number(occurrence);
    return key;
}

// Every key from scratch.
std::vector<QString> allKeys(const std::vector<quint64>& hashes) {
    // Index 0 is unused, so keys[i] belongs to card i counted from 1.
    std::vector<QString> keys(hashes.size() + 1);
    QHash<quint64, int> seen;
    seen.reserve(qsizetype(hashes.size()));
    for (std::size_t i = 0; i < hashes.size(); ++i)
        keys[i + 1] = numberedKey(hashes[i], ++seen[hashes[i]]);
    return keys;
}

// The keys of `hashes` from the keys of `before` when a few cards in one place were removed,
// added or changed (a deletion, a registration, a correction): only the cards that share a
// hash with those can be numbered differently, every other key stays. Nothing when the change
// is larger.
std::optional<std::vector<QString>> keysAfterSmallChange(const std::vector<quint64>& before,
                                                         const std::vector<QString>& beforeKeys,
                                                         const std::vector<quint64>& hashes) {
    constexpr std::size_t MostChanged = 8;
    const std::size_t n = before.size();
    const std::size_t m = hashes.size();
    // An empty cache has no keys while n is 0, so 0 != 1 and the first call falls back to allKeys.
    if (beforeKeys.size() != n + 1)
        return std::nullopt;
    std::size_t prefix = 0;
    while (prefix < n && prefix < m && before[prefix] == hashes[prefix])
        ++prefix;
    std::size_t suffix = 0;
    // The bound n − prefix keeps the matched suffix from overlapping the prefix. For example,
    // before {a, b, c} and after {a, c} give prefix 1, suffix 1, removed 1, added 0.
    while (suffix < n - prefix && suffix < m - prefix &&
           before[n - 1 - suffix] == hashes[m - 1 - suffix])
        ++suffix;
    const std::size_t removed = n - prefix - suffix;
    const std::size_t added = m - prefix - suffix;
    if (removed > MostChanged || added > MostChanged)
        return std::nullopt;

    // The hashes of the removed and added cards. Only cards with these hashes can change their
    // occurrence number.
    std::vector<quint64> touched; // the hashes whose cards may be numbered anew
    for (std::size_t i = prefix; i < prefix + removed; ++i)
        touched.push_back(before[i]);
    for (std::size_t i = prefix; i < prefix + added; ++i)
        touched.push_back(hashes[i]);
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    std::vector<QString> keys(m + 1);
    // Keys at the unchanged ends are copied. Any of them that has a touched hash is overwritten by
    // the loop below.
    std::copy(beforeKeys.begin() + 1, beforeKeys.begin() + 1 + qsizetype(prefix), keys.begin() + 1);
    std::copy(beforeKeys.end() - qsizetype(suffix), beforeKeys.end(),
              keys.end() - qsizetype(suffix));
    // Counting each touched hash from the first card on gives the same numbers that allKeys would
    // give.
    std::vector<int> seen(touched.size(), 0);
    for (std::size_t i = 0; i < m; ++i) {
        const auto at = std::find(touched.begin(), touched.end(), hashes[i]);
        if (at == touched.end())
            continue;
        // Every card of a touched hash is numbered by its place among them.
        keys[i + 1] = numberedKey(hashes[i], ++seen[std::size_t(at - touched.begin())]);
    }
    return keys;
}
} // namespace

// Returns keys indexed from 1, one per card of `cards`, built by the rules of numberedKey.
std::vector<QString> cardKeys(const CardStore& cards) {
    // The keys are asked for after every change of results (the main window's wins, the ledger,
    // the check of new draws), while the cards themselves seldom change: the last keys are kept
    // for as long as the cards stay as they were, and a deletion, a registration or a
    // correction renumbers only the cards that share a hash with the one it touched.
    struct Cache {
        const CardStore* store = nullptr;
        quint64 version = 0;
        std::vector<quint64> hashes;
        std::vector<QString> keys;
    };
    // There is one cache per thread. It is reused only for the same store, the same cardsVersion
    // and a matching size.
    static thread_local Cache cache;
    if (cache.store == &cards && cache.version == cards.cardsVersion() &&
        cache.keys.size() == std::size_t(cards.cardCount()) + 1)
        return cache.keys;

    std::vector<quint64> hashes(std::size_t(cards.cardCount()));
    for (int i = 1; i <= cards.cardCount(); ++i)
        hashes[std::size_t(i - 1)] = cards.cardHash(i);
    // A new version with unchanged hashes keeps the old keys. Only a change of hashes renumbers.
    if (hashes != cache.hashes || cache.keys.size() != hashes.size() + 1) {
        std::optional<std::vector<QString>> keys =
            keysAfterSmallChange(cache.hashes, cache.keys, hashes);
        // A change larger than keysAfterSmallChange allows falls back to renumbering every card.
        cache.keys = keys ? std::move(*keys) : allKeys(hashes);
        cache.hashes = std::move(hashes);
    }
    cache.store = &cards;
    cache.version = cards.cardsVersion();
    return cache.keys;
}

// Blank lines are skipped but still counted, so load.line is the 1-based line in the file. Parsing
// stops at the first bad line, and the marks read before it stay in *marks.
WinRecords::Load WinRecords::parse(QStringView text, std::vector<WinMark>* marks) {
    Load load{ReadStatus::Ok, 0};
    int lineNo = 0;
    for (QStringView line : text.split(u'\n')) {
        ++lineNo;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QList<QStringView> f = line.split(u',');
        WinMark m;
        bool ok = f.size() == 4;
        if (ok) {
            m.draw = f[0].toInt(&ok);
            // For example, "120,<key>,1," gives draw 120, seen, and no claim date. The draw must
            // be in 1..32767, and the seen flag must be exactly "0" or "1".
            ok = ok && m.draw >= 1 && m.draw <= 32767 && validKey(f[1]) &&
                 (f[2] == u"0" || f[2] == u"1");
        }
        if (ok) {
            m.card = f[1].toString();
            m.seen = f[2] == u"1";
            if (!f[3].isEmpty()) {
                m.claimed = QDate::fromString(f[3].toString(), DateFormat);
                ok = m.claimed.isValid();
            }
        }
        if (!ok) {
            load.status = ReadStatus::Damaged;
            load.line = lineNo;
            return load;
        }
        marks->push_back(m);
    }
    return load;
}

WinRecords::Load WinRecords::load() {
    m_marks.clear();
    m_changed = false;
    const TextRead read = readDataText(m_path);
    // The stamp is taken from the read when it supplies one, otherwise from the file itself.
    m_stamp = read.stamp ? *read.stamp : stampFile(m_path);
    Load load{read.status, read.line};
    if (read.status == ReadStatus::Ok)
        load = parse(read.text, &m_marks);
    // A missing file gives an empty, editable set of marks. A damaged or unreadable file leaves
    // the marks empty and blocks addTold and setClaimed.
    m_kept = load.status != ReadStatus::Ok && load.status != ReadStatus::Missing;
    if (m_kept)
        m_marks.clear();
    reindex();
    return load;
}

// If the file holds the same (draw, key) pair twice, insert replaces the entry, so the index
// points at the later mark.
void WinRecords::reindex() {
    m_index.clear();
    m_index.reserve(qsizetype(m_marks.size()));
    for (std::size_t i = 0; i < m_marks.size(); ++i)
        m_index.insert({m_marks[i].draw, m_marks[i].card}, i);
}

void WinRecords::add(const WinMark& mark) {
    // The index is taken from the size before push_back, so it equals the new mark's position.
    m_index.insert({mark.draw, mark.card}, m_marks.size());
    m_marks.push_back(mark);
}

WinMark* WinRecords::findMark(int draw, const QString& card) {
    const auto at = m_index.constFind({draw, card});
    // The returned pointer goes into m_marks, so a later add may move the vector and invalidate
    // it.
    return at == m_index.cend() ? nullptr : &m_marks[*at];
}

const WinMark* WinRecords::find(int draw, const QString& card) const {
    return const_cast<WinRecords*>(this)->findMark(draw, card);
}

// Returns false when the mark already exists or the file was kept. A new mark has no claim date.
bool WinRecords::addTold(int draw, const QString& card, bool seen) {
    if (m_kept || find(draw, card))
        return false;
    add({draw, card, seen, {}});
    m_changed = true;
    return true;
}

void WinRecords::setClaimed(int draw, const QString& card, QDate date) {
    if (m_kept)
        return;
    WinMark* m = findMark(draw, card);
    // A claim for an unknown mark creates one, already marked as seen.
    if (!m) {
        add({draw, card, true, {}});
        m = &m_marks.back();
    }
    // m_changed is set only when the date actually differs.
    if (m->claimed != date) {
        m->claimed = date;
        m_changed = true;
    }
}

bool WinRecords::markAllSeen() {
    bool any = false;
    for (WinMark& m : m_marks)
        if (!m.seen) {
            m.seen = true;
            any = true;
        }
    m_changed = m_changed || any;
    return any;
}

int WinRecords::unseenCount() const {
    int n = 0;
    for (const WinMark& m : m_marks)
        n += m.seen ? 0 : 1;
    return n;
}

// Each line follows the layout parse reads: draw, key, flag, and the date or an empty fourth
// field, ending in CRLF.
QByteArray WinRecords::text() const {
    QString out;
    for (const WinMark& m : m_marks)
        out += QStringLiteral("%1,%2,%3,%4\r\n")
                   .arg(m.draw)
                   .arg(m.card)
                   .arg(m.seen ? 1 : 0)
                   .arg(m.claimed.isValid() ? m.claimed.toString(DateFormat) : QString());
    return out.toUtf8();
}

// Records the stamp of the written file and clears the change flag, so the marks count as matching
// the file.
void WinRecords::setSaved(const FileStamp& stamp) {
    m_stamp = stamp;
    m_changed = false;
}

} // namespace kazuna
