#include "core/purchases/winrecords.h"

#include "core/purchases/cardstore.h"

#include <QHash>

namespace kazuna {

namespace {
const QString DateFormat = QStringLiteral("yyyy/MM/dd");

// FNV-1a over the fields: stable across runs and builds, unlike qHash.
quint64 fieldHash(const PurchaseCard& card) {
    quint64 h = 14695981039346656037ULL;
    for (int f = PurchaseCard::Number + 1; f <= PurchaseCard::FieldCount; ++f) {
        quint64 v = static_cast<quint64>(card.field(f));
        for (int b = 0; b < 8; ++b) {
            h ^= v & 0xff;
            h *= 1099511628211ULL;
            v >>= 8;
        }
    }
    return h;
}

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

std::vector<QString> cardKeys(const CardStore& cards) {
    std::vector<QString> keys(std::size_t(cards.cardCount()) + 1);
    QHash<quint64, int> seen;
    seen.reserve(cards.cardCount());
    for (int i = 1; i <= cards.cardCount(); ++i) {
        const quint64 h = fieldHash(cards.card(i));
        const int n = ++seen[h];
        QString key = QStringLiteral("%1").arg(h, 16, 16, QLatin1Char('0'));
        if (n > 1)
            key += u'-' + QString::number(n);
        keys[std::size_t(i)] = key;
    }
    return keys;
}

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
    m_stamp = read.stamp ? *read.stamp : stampFile(m_path);
    Load load{read.status, read.line};
    if (read.status == ReadStatus::Ok)
        load = parse(read.text, &m_marks);
    m_kept = load.status != ReadStatus::Ok && load.status != ReadStatus::Missing;
    if (m_kept)
        m_marks.clear();
    reindex();
    return load;
}

void WinRecords::reindex() {
    m_index.clear();
    m_index.reserve(qsizetype(m_marks.size()));
    for (std::size_t i = 0; i < m_marks.size(); ++i)
        m_index.insert({m_marks[i].draw, m_marks[i].card}, i);
}

void WinRecords::add(const WinMark& mark) {
    m_index.insert({mark.draw, mark.card}, m_marks.size());
    m_marks.push_back(mark);
}

WinMark* WinRecords::findMark(int draw, const QString& card) {
    const auto at = m_index.constFind({draw, card});
    return at == m_index.cend() ? nullptr : &m_marks[*at];
}

const WinMark* WinRecords::find(int draw, const QString& card) const {
    return const_cast<WinRecords*>(this)->findMark(draw, card);
}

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
    if (!m) {
        add({draw, card, true, {}});
        m = &m_marks.back();
    }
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

void WinRecords::setSaved(const FileStamp& stamp) {
    m_stamp = stamp;
    m_changed = false;
}

} // namespace kazuna
