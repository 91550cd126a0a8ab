#include "gui/shell/winspanel.h"

#include "core/check/arrivals.h"
#include "core/check/claims.h"
#include "core/check/prizemoney.h"
#include "core/draws/claimdeadline.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "gui/shell/programcontext.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kazuna {

namespace {
const QString WarningStyle = QStringLiteral("color: #c00000; font-weight: bold;");
const QString BoxTitle = QStringLiteral(" 当選のお知らせ ");
} // namespace

WinsPanel::WinsPanel(ProgramContext& program, QWidget* parent)
    : QWidget(parent), m_program(program) {
    setObjectName(QStringLiteral("winsPanel"));
    m_unseen = new QPushButton(QStringLiteral("未確認の当選があります"), this);
    m_unseen->setObjectName(QStringLiteral("unseenWins"));
    m_unseen->setStyleSheet(WarningStyle);
    m_unseen->setToolTip(QStringLiteral("当選の内容を表示します"));
    m_unclaimed = new QLabel(this);
    m_unclaimed->setObjectName(QStringLiteral("unclaimedWins"));
    m_unclaimed->setToolTip(claimRuleText());
    m_unclaimed->setWordWrap(true);
    m_carryOver = new QLabel(this);
    m_carryOver->setObjectName(QStringLiteral("carryOver"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_unseen);
    column->addWidget(m_unclaimed);
    column->addWidget(m_carryOver);
    // Nothing to say until the cards have been read (after the first paint).
    for (QWidget* line : {static_cast<QWidget*>(m_unseen), static_cast<QWidget*>(m_unclaimed),
                          static_cast<QWidget*>(m_carryOver)})
        line->hide();

    connect(m_unseen, &QPushButton::clicked, this, &WinsPanel::showUnseen);
    PurchaseBook& book = m_program.purchases();
    for (auto signal :
         {&PurchaseBook::cardsChanged, &PurchaseBook::resultsChanged, &PurchaseBook::winsChanged})
        connect(&book, signal, this, &WinsPanel::refreshSoon);
    connect(&m_program.draws(), &DrawHistory::changed, this, [this] {
        m_basis.reset();
        m_winsFrom.reset();
        refreshSoon();
    });
    connect(&m_program, &ProgramContext::arrivalsChecked, this, &WinsPanel::tell);
    connect(&book, &PurchaseBook::cardRemoved, this, &WinsPanel::dropCard);
}

void WinsPanel::load() {
    // The window's first picture is painted when it handles its first update request; the
    // lines are worked out in the turn of the event loop after that. (The panel itself has no
    // size while its lines are hidden, so it is never painted to tell.)
    window()->installEventFilter(this);
}

bool WinsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::UpdateRequest) {
        window()->removeEventFilter(this);
        refreshSoon();
    }
    return QWidget::eventFilter(watched, event);
}

void WinsPanel::refreshSoon() {
    // Changes come in bursts (a card registered changes the cards and the results; a check
    // stores results and marks wins told): pricing every win once after the burst is enough.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refresh();
    });
}

void WinsPanel::refresh() {
    if (!m_program.purchases().isLoaded())
        m_program.purchases().load();
    const PurchaseBook& book = m_program.purchases();
    const DrawHistory& history = m_program.draws();
    const QDate today = m_program.services().clock->today();
    m_unseen->setVisible(book.isLoaded() && book.wins().unseenCount() > 0);

    const ClaimTotals totals = claimTotals(wins(), today);
    const QString text = book.isLoaded() ? claimTotalsText(totals) : QString();
    m_unclaimed->setText(text);
    m_unclaimed->setVisible(!text.isEmpty());
    const bool warn =
        totals.expired > 0 || deadlineState(totals.nearest, today) != DeadlineState::Open;
    m_unclaimed->setStyleSheet(warn ? WarningStyle : QString());

    // The carry-over of the latest draw goes into the next one.
    const int latest = history.drawCount();
    const qint64 carry =
        history.prizes().has(latest) ? history.prizes().amountAt(latest, PrizeTable::CarryOver) : 0;
    m_carryOver->setText(
        carry > 0
            ? QStringLiteral("第%1回へのキャリーオーバー：%2").arg(latest + 1).arg(yenText(carry))
            : QString());
    m_carryOver->setVisible(carry > 0);
}

const std::vector<CardWin>& WinsPanel::wins() {
    // Several changes of the book can come to one refresh, and one change to several: the wins
    // are priced again only when the cards, results or marks changed since.
    const CardStore& store = m_program.purchases().store();
    if (m_winsFrom != store.version()) {
        m_wins = storedWins(store, cardKeys(store), basis());
        m_winsFrom = store.version();
    }
    return m_wins;
}

void WinsPanel::dropCard(int card, quint64 versionBefore) {
    if (m_winsFrom != versionBefore)
        return;
    const CardStore& store = m_program.purchases().store();
    dropCardWins(m_wins, card, store, cardKeys(store), basis());
    m_winsFrom = store.version();
}

const MoneyBasis& WinsPanel::basis() {
    if (!m_basis)
        m_basis = sharedMoneyBasis(m_program.draws());
    return *m_basis;
}

void WinsPanel::tell(const ArrivalOutcome& outcome) {
    if (!outcome.error.isEmpty())
        m_program.ask(window(), outcome.error, MsgIcon::Critical);
    if (!outcome.check.anyNew()) {
        if (outcome.check.linesChecked > 0)
            Q_EMIT status(nothingNewText(outcome.check));
        return;
    }
    refresh();
    // After whatever brought the draws in has finished with its own boxes.
    const QString summary = arrivalSummaryText(outcome.check);
    QTimer::singleShot(0, this, [this, summary] {
        m_program.services().messageBox->ask(window(), BoxTitle, summary + u'\n' + claimRuleText(),
                                             MsgIcon::Information, MsgButtons::Ok);
        markSeen();
    });
}

void WinsPanel::markSeen() {
    PurchaseBook& book = m_program.purchases();
    if (!book.markWinsSeen() && book.wins().unseenCount() > 0)
        m_program.ask(window(), saveFailureText(book, book.resultPath()), MsgIcon::Warning);
    refresh();
}

void WinsPanel::showUnseen() {
    PurchaseBook& book = m_program.purchases();
    if (book.wins().unseenCount() == 0)
        return;
    const std::vector<CardWin>& wins = this->wins();
    QString text = QStringLiteral("【当選のお知らせ】\n");
    qint64 total = 0;
    for (const WinMark& mark : book.wins().marks()) {
        if (mark.seen)
            continue;
        for (const CardWin& w : wins) {
            if (w.draw != mark.draw || w.cardKey != mark.card)
                continue;
            text += QStringLiteral("\n第%1回 カード%2 %3等 %4　支払期限 %5")
                        .arg(w.draw)
                        .arg(w.card)
                        .arg(w.bestRank)
                        .arg(w.yen ? yenText(*w.yen) : QStringLiteral("未発表"))
                        .arg(w.deadline.toString(QStringLiteral("yyyy/MM/dd")));
            if (w.yen)
                total += *w.yen;
        }
    }
    text += QStringLiteral("\n\n当選金額の合計：") + yenText(total) + u'\n' + claimRuleText();
    m_program.services().messageBox->ask(window(), BoxTitle, text, MsgIcon::Information,
                                         MsgButtons::Ok);
    markSeen();
}

} // namespace kazuna
