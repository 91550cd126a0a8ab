/*
 * Builds one ledger row per purchased card from the card store. A row holds what the card cost,
 * how many of its slots ended in each outcome code, what it won, and how much is still open to
 * collect; the rows are then summed overall and by year. build prices every card once, and
 * removeCard follows the removal of a single card by recomputing only the cards identical to it.
 * LedgerModel shows the rows through m_order, a list of ledger indexes in display order, so
 * sorting and removal rearrange only that list. YearTotalsModel shows the year sums followed by a
 * grand total.
 */
#include "core/check/purchaseledger.h"

#include "core/check/claims.h"
#include "core/check/prizemoney.h"
#include "core/draws/claimdeadline.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace kazuna {

namespace {

// Index 0 is empty so that each rank code indexes its own text.
const QString RankTexts[] = {QString(),
                             QStringLiteral("１等"),
                             QStringLiteral("２等"),
                             QStringLiteral("３等"),
                             QStringLiteral("４等"),
                             QStringLiteral("５等")};

// Adds one card to a running total; unclaimed yen are not part of it and are handled in sumUp.
void add(LedgerTotals& t, const LedgerRow& row) {
    ++t.cards;
    t.spent = plusClamped(t.spent, row.cost);
    t.won = plusClamped(t.won, row.won);
    t.unknown += row.unknown;
}

// A CSV field: quoted only when it holds a comma, a quote or a line break.
QString csvField(const QString& text) {
    // Example: a"b becomes "a""b" in quotes, while plain numbers and dates pass unchanged.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QVariant rightAligned() {
    return QVariant::fromValue(int(Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace

int LedgerRow::bestRank() const {
    // Codes 1..6 run from best to worst, so the first code with any slot is the best. 7 means no
    // slot reached a judged outcome, as for a wholly unchecked card.
    for (int code = 1; code <= 6; ++code)
        if (codes[code] > 0)
            return code;
    return 7;
}

qint64 LedgerTotals::balance() const {
    // Computes won − spent. spent at the qint64 minimum has no negation, so the maximum is used
    // instead, and the sum is clamped like the others.
    return plusClamped(won, spent == std::numeric_limits<qint64>::min()
                                ? std::numeric_limits<qint64>::max()
                                : -spent);
}

LedgerRow PurchaseLedger::rowOf(int cardIndex, const PurchaseCard& card, const CardResult& result,
                                const MoneyBasis& basis) {
    LedgerRow row;
    row.card = cardIndex;
    // The stored year counts from 2000 and the month and day from 0, so year 24, month 0, day 14
    // gives 2024/01/15. The clamps only keep the values within int; an impossible date leaves
    // bought invalid, and the date column then falls back to the year.
    const qint64 year = plusClamped(card.field(PurchaseCard::YearPos), 2000);
    row.year = static_cast<int>(std::clamp<qint64>(year, 0, 9999));
    row.bought =
        QDate(row.year,
              static_cast<int>(std::clamp<qint64>(card.field(PurchaseCard::MonthPos) + 1, 0, 99)),
              static_cast<int>(std::clamp<qint64>(card.field(PurchaseCard::DayPos) + 1, 0, 99)));
    row.firstDraw = card.field(PurchaseCard::Draw);
    const bool continuous = card.field(PurchaseCard::Continuous) != 0;
    row.draws = card.draws();
    // Continuous purchases cover consecutive draws, so first draw 1900 over 5 draws ends at 1904;
    // otherwise lastDraw equals firstDraw.
    row.lastDraw = continuous ? plusClamped(row.firstDraw, row.draws - 1) : row.firstDraw;
    row.lines = card.linesUsed();
    row.units = card.units();
    row.cost = card.amount();

    const CardMoney money = cardMoney(card, result, basis);
    for (int s = 1; s <= money.slotsUsed; ++s) {
        // An unchecked card counts every used slot under code 0, as does any stored code outside
        // 0..6.
        const qint64 code = result.checked() ? result.code(s) : 0;
        ++row.codes[code >= 0 && code <= 6 ? code : 0];
    }
    row.won = money.total;
    row.unknown = money.unknown;
    return row;
}

namespace {
// What the row's wins (all of one card, by draw) leave to collect by `today`.
void applyWins(LedgerRow& row, const CardWin* first, const CardWin* last, QDate today) {
    // Every win field is reset first, so removeCard can apply a card's wins again to a row built
    // earlier.
    row.wins = 0;
    row.claimedWins = 0;
    row.unclaimedYen = 0;
    row.deadline = {};
    row.claimed = {};
    for (const CardWin* win = first; win != last; ++win) {
        ++row.wins;
        if (win->claimed.isValid()) {
            ++row.claimedWins;
            row.claimed = std::max(row.claimed, win->claimed);
            continue;
        }
        // Unknown prizes add nothing. Expired uncollected wins stay out of unclaimedYen but still
        // count in wins.
        if (deadlineState(win->deadline, today) != DeadlineState::Expired)
            row.unclaimedYen = plusClamped(row.unclaimedYen, win->yen.value_or(0));
    }
    // The deadline that matters: the earliest one still open, else the last one.
    for (const CardWin* w = first; w != last; ++w)
        if (!w->claimed.isValid() && (!row.deadline.isValid() || w->deadline < row.deadline))
            row.deadline = w->deadline;
    // Once every win is collected, the row shows the deadline of the card's last win.
    if (row.wins > 0 && row.claimedWins == row.wins)
        row.deadline = (last - 1)->deadline;
}
} // namespace

void PurchaseLedger::build(const CardStore& store, const MoneyBasis& basis, QDate today) {
    m_rows.clear();
    // A negative card count reserves nothing.
    m_rows.reserve(std::max(0, int(store.cardCount())));
    // storedWins lists wins by card, so one cursor moving forward gives each card its slice. A
    // card without wins gets an empty range and keeps zero wins.
    const std::vector<CardWin> wins = storedWins(store, cardKeys(store), basis);
    auto win = wins.begin();
    for (int c = 1; c <= store.cardCount(); ++c) {
        LedgerRow& row = m_rows.emplace_back(rowOf(c, store.card(c), store.result(c), basis));
        row.cardHash = store.cardHash(c);
        const auto first = win;
        while (win != wins.end() && win->card == c)
            ++win;
        // The iterator offsets are turned into pointers because applyWins takes raw pointer
        // bounds.
        applyWins(row, wins.data() + (first - wins.begin()), wins.data() + (win - wins.begin()),
                  today);
    }
    sumUp();
}

bool PurchaseLedger::removeCard(int card, const CardStore& store, const MoneyBasis& basis,
                                QDate today) {
    // Card numbers start at 1, so row card−1 is the card removed.
    if (card < 1 || std::size_t(card) > m_rows.size())
        return false;
    // The hash is taken before the erase destroys the row.
    const quint64 hash = m_rows[std::size_t(card - 1)].cardHash;
    m_rows.erase(m_rows.begin() + (card - 1));
    bool others = false;
    std::vector<QString> keys;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        LedgerRow& row = m_rows[i];
        // Rows after the removed one move up one place.
        row.card = int(i) + 1;
        // Only rows identical to the removed card are recomputed, and the store's keys are fetched
        // once, on the first such row.
        if (row.cardHash != hash)
            continue;
        // A card identical to the one removed: its key may now be the removed card's.
        if (keys.empty())
            keys = cardKeys(store);
        std::vector<CardWin> wins;
        // keys is indexed by card number, so ledger row i reads keys[i + 1].
        appendCardWins(wins, store, row.card, keys[i + 1], basis);
        const LedgerRow before = row;
        applyWins(row, wins.data(), wins.data() + wins.size(), today);
        // This becomes true when any other row's claim figures changed. It stays false when no
        // identical card exists, even though the card was removed.
        others = others || row.wins != before.wins || row.claimedWins != before.claimedWins ||
                 row.unclaimedYen != before.unclaimedYen || row.deadline != before.deadline ||
                 row.claimed != before.claimed;
    }
    sumUp();
    return others;
}

void PurchaseLedger::sumUp() {
    // Everything is rebuilt from scratch, so this serves both build and removeCard.
    m_totals = {};
    m_years.clear();
    // A few dozen years at most, and cards mostly follow each other by year: the year of the
    // row before is the first one looked at.
    std::size_t last = 0;
    for (const LedgerRow& row : m_rows) {
        // Unclaimed yen go into the overall total only; the year totals never carry them.
        m_totals.unclaimed = plusClamped(m_totals.unclaimed, row.unclaimedYen);
        add(m_totals, row);
        // Example: for years 2023, 2023, 2024, 2023 the first, third and fourth rows search the
        // list, while the second reuses last.
        if (last >= m_years.size() || m_years[last].year != row.year) {
            const auto at =
                std::find_if(m_years.begin(), m_years.end(),
                             [&row](const YearTotals& y) { return y.year == row.year; });
            last = std::size_t(at - m_years.begin());
            if (at == m_years.end())
                m_years.push_back({row.year, {}});
        }
        add(m_years[last].totals, row);
    }
    // Sorting comes last, after every index into m_years has been used, and leaves the years
    // ascending.
    std::sort(m_years.begin(), m_years.end(),
              [](const YearTotals& a, const YearTotals& b) { return a.year < b.year; });
}

QString ledgerDrawText(const LedgerRow& row) {
    // Example: 第1900回～第1904回 for a continuous card, 第1900回 for a single draw.
    if (row.lastDraw != row.firstDraw)
        return QStringLiteral("第%1回～第%2回").arg(row.firstDraw).arg(row.lastDraw);
    return QStringLiteral("第%1回").arg(row.firstDraw);
}

QString ledgerResultText(const LedgerRow& row) {
    QStringList wins;
    // Example: two fifth-prize slots and one fourth-prize slot give ４等・５等×2. Losing slots are not
    // listed beside wins.
    for (int code = 1; code <= 5; ++code) {
        if (row.codes[code] == 1)
            wins.append(RankTexts[code]);
        else if (row.codes[code] > 1)
            wins.append(RankTexts[code] + QStringLiteral("×") + QString::number(row.codes[code]));
    }
    // With no wins, any unchecked slot, or no slot at all, reads 未照会. Only slots that were all
    // judged and include a loss read ハズレ.
    if (wins.isEmpty())
        return row.codes[0] > 0 || row.codes[6] == 0 ? QStringLiteral("未照会")
                                                     : QStringLiteral("ハズレ");
    if (row.codes[0] > 0)
        wins.append(QStringLiteral("未照会"));
    return wins.join(QStringLiteral("・"));
}

QString ledgerWonText(const LedgerRow& row) {
    // unknown counts slots whose prize is not yet published. With none, the sum is exact; with no
    // known yen yet, the whole prize is 未発表; otherwise the partial sum is marked.
    if (row.unknown == 0)
        return yenText(row.won);
    if (row.won == 0)
        return QStringLiteral("未発表");
    return yenText(row.won) + QStringLiteral("（一部未発表）");
}

QString ledgerDeadlineText(const LedgerRow& row, QDate today) {
    if (row.wins == 0)
        return {};
    // A fully collected card shows its last deadline as a plain date. Otherwise deadlineText
    // judges the earliest uncollected deadline against today.
    if (row.claimedWins == row.wins)
        return row.deadline.toString(QStringLiteral("yyyy/MM/dd"));
    return deadlineText(row.deadline, today);
}

QString ledgerClaimedText(const LedgerRow& row) {
    if (row.wins == 0)
        return {};
    if (row.claimedWins == row.wins)
        return row.claimed.toString(QStringLiteral("yyyy/MM/dd"));
    // Some wins collected reads 一部, and none collected reads 未換金.
    return row.claimedWins > 0 ? QStringLiteral("一部") : QStringLiteral("未換金");
}

LedgerModel::LedgerModel(QObject* parent) : QAbstractTableModel(parent) {}

void LedgerModel::setLedger(PurchaseLedger ledger) {
    beginResetModel();
    m_ledger = std::move(ledger);
    // Display row i starts out as ledger row i.
    m_order.resize(m_ledger.rows().size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = static_cast<int>(i);
    endResetModel();
}

bool LedgerModel::removeCard(int card, const CardStore& store, const MoneyBasis& basis) {
    const int index = card - 1;
    // Card card is ledger index card−1, but its display row may differ once the table is sorted.
    const auto shown = std::find(m_order.begin(), m_order.end(), index);
    if (shown == m_order.end())
        return false;
    const int row = int(shown - m_order.begin());
    // Views learn of the removal before the ledger and the order change, as Qt's row-removal
    // protocol requires.
    beginRemoveRows({}, row, row);
    const bool others = m_ledger.removeCard(card, store, basis, m_today);
    m_order.erase(m_order.begin() + row);
    // The rows keep their order: every later card is one place up.
    for (int& i : m_order)
        if (i > index)
            --i;
    endRemoveRows();
    // Other rows' claim figures may have changed, so every remaining cell is announced. The
    // function also returns false when the card was not shown.
    if (others && !m_order.empty())
        Q_EMIT dataChanged(this->index(0, 0), this->index(rowCount() - 1, ColumnCount - 1));
    return others;
}

int LedgerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int LedgerModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LedgerModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const LedgerRow& r = rowAt(index.row());
    // Flags the deadline cell of a card with uncollected wins whose deadline is not Open on
    // m_today.
    if (role == WarningRole)
        return index.column() == DeadlineColumn && r.claimedWins < r.wins &&
               deadlineState(r.deadline, m_today) != DeadlineState::Open;
    // Text columns keep the default alignment, while counts and yen are right-aligned.
    if (role == Qt::TextAlignmentRole)
        return index.column() == DateColumn || index.column() == DrawColumn ||
                       index.column() == ResultColumn
                   ? QVariant()
                   : rightAligned();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case CardColumn:
        return QString::number(r.card);
    case DateColumn:
        // An invalid purchase date shows the year alone.
        return r.bought.isValid() ? r.bought.toString(QStringLiteral("yyyy/MM/dd"))
                                  : QStringLiteral("%1年").arg(r.year);
    case DrawColumn:
        return ledgerDrawText(r);
    case LinesColumn:
        return QString::number(r.lines);
    case UnitsColumn:
        return QString::number(r.units);
    case DrawsColumn:
        return QString::number(r.draws);
    case CostColumn:
        return yenText(r.cost);
    case ResultColumn:
        return ledgerResultText(r);
    case WonColumn:
        return ledgerWonText(r);
    case DeadlineColumn:
        return ledgerDeadlineText(r, m_today);
    case ClaimedColumn:
        return ledgerClaimedText(r);
    default:
        return {};
    }
}

QVariant LedgerModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const Titles[] = {"No.",      "購入日",   "抽選回",   "組合せ数",
                                         "口数",     "継続回数", "購入金額", "結果",
                                         "当選金額", "支払期限", "換金済み"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf8(Titles[section]);
}

void LedgerModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    const std::vector<LedgerRow>& rows = m_ledger.rows();
    // Every column sorts by what it means (dates as dates, yen as numbers), the card number
    // deciding between equals so the order is the same each time.
    auto key = [&](const LedgerRow& r) -> qint64 {
        switch (column) {
        case DateColumn:
            // An undated row keys by its year × 10000. For 2024 this gives 20,240,000, far above
            // the Julian day of any date in that year, so undated rows sort after dated ones when
            // ascending.
            return r.bought.isValid() ? r.bought.toJulianDay() : qint64(r.year) * 10000;
        case DrawColumn:
            return r.firstDraw;
        case LinesColumn:
            return r.lines;
        case UnitsColumn:
            return r.units;
        case DrawsColumn:
            return r.draws;
        case CostColumn:
            return r.cost;
        case ResultColumn:
            return -r.bestRank(); // the best prize counts as the largest
        case WonColumn:
            return r.won;
        case DeadlineColumn:
            // Cards with no wins key as 0, below any real deadline.
            return r.wins > 0 ? r.deadline.toJulianDay() : 0;
        case ClaimedColumn:
            // The share collected is kept in thousandths: 1 of 3 gives 333. No wins gives −1,
            // below a card with none collected.
            return r.wins > 0 ? qint64(r.claimedWins) * 1000 / r.wins : -1;
        default:
            return r.card;
        }
    };
    // Keys are indexed by ledger row, the values m_order holds, so the comparator can look them up
    // directly.
    std::vector<qint64> keys(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        keys[i] = key(rows[i]);
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index is tied to its ledger row before the reorder.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldRowOf(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        oldRowOf[i] = m_order[before[i].row()];
    std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        if (keys[a] != keys[b])
            return order == Qt::AscendingOrder ? keys[a] < keys[b] : keys[a] > keys[b];
        // Equal keys fall back on ledger order, reversed when descending, so the same sort always
        // gives the same result.
        return order == Qt::AscendingOrder ? a < b : a > b;
    });
    if (!before.isEmpty()) {
        // displayOf inverts m_order, mapping each ledger row to its new display row.
        std::vector<int> displayOf(m_order.size());
        for (std::size_t row = 0; row < m_order.size(); ++row)
            displayOf[m_order[row]] = static_cast<int>(row);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.append(index(displayOf[oldRowOf[i]], before[i].column()));
        changePersistentIndexList(before, after);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QByteArray LedgerModel::csv() const {
    // The columns are card, date, first and last draw, lines, units, draws, cost, then slot counts
    // for codes 1..6, unchecked slots, won yen and slots with unpublished prizes. Each line ends
    // in CRLF.
    QString text =
        QStringLiteral("No.,購入日,第一抽選回,最終抽選回,組合せ数,口数,継続回数,購入金額,"
                       "１等,２等,３等,４等,５等,ハズレ,未照会,当選金額,金額未発表\r\n");
    for (std::size_t row = 0; row < m_order.size(); ++row) {
        // Rows are written in the order the model currently lists them.
        const LedgerRow& r = rowAt(static_cast<int>(row));
        QStringList f;
        // Dates are written in ISO form; an undated row writes its year alone.
        f << QString::number(r.card)
          << (r.bought.isValid() ? r.bought.toString(Qt::ISODate) : QString::number(r.year))
          << QString::number(r.firstDraw) << QString::number(r.lastDraw) << QString::number(r.lines)
          << QString::number(r.units) << QString::number(r.draws) << QString::number(r.cost);
        for (int code = 1; code <= 6; ++code)
            f << QString::number(r.codes[code]);
        f << QString::number(r.codes[0]) << QString::number(r.won) << QString::number(r.unknown);
        for (QString& field : f)
            field = csvField(field);
        text += f.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

YearTotalsModel::YearTotalsModel(QObject* parent) : QAbstractTableModel(parent) {}

void YearTotalsModel::setLedger(const PurchaseLedger& ledger) {
    beginResetModel();
    // The year rows arrive sorted by sumUp. Year 0 marks the appended total row, which data shows
    // as 合計.
    m_rows = ledger.years();
    m_rows.push_back({0, ledger.totals()});
    endResetModel();
}

int YearTotalsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int YearTotalsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant YearTotalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == YearColumn ? QVariant() : rightAligned();
    if (role != Qt::DisplayRole)
        return {};
    const YearTotals& y = m_rows[index.row()];
    switch (index.column()) {
    case YearColumn:
        return y.year == 0 ? QStringLiteral("合計") : QStringLiteral("%1年").arg(y.year);
    case CardsColumn:
        return QStringLiteral("%1枚").arg(y.totals.cards);
    case SpentColumn:
        return yenText(y.totals.spent);
    case WonColumn:
        return QString(yenText(y.totals.won) +
                       (y.totals.unknown > 0 ? QStringLiteral("（一部未発表）") : QString()));
    case BalanceColumn:
        // A positive balance gets an explicit plus sign.
        return QString((y.totals.balance() > 0 ? QStringLiteral("+") : QString()) +
                       yenText(y.totals.balance()));
    default:
        return {};
    }
}

QVariant YearTotalsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const Titles[] = {"年", "枚数", "購入金額", "当選金額", "収支"};
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf8(Titles[section]);
}

} // namespace kazuna
