// What the purchase card window tells the player about its two files: a file kept from writes,
// what loading found, and a save that did not go through.
#include "gui/purchases/purchasecardwindow.h"

#include "core/common/recordfile.h"
#include "core/purchases/purchasebook.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace kazuna {

// The three editing buttons are enabled only when protectedFiles() is false. The notice label is
// made on first need, then reused, and hidden when editing is allowed again.
void PurchaseCardWindow::showProtection() {
    // While either file is kept from writes, nothing that would save them is offered.
    const bool editable = !m_book.protectedFiles();
    for (QPushButton* b : {CmdAdd, ComChg, ComDel})
        b->setEnabled(editable);
    if (editable) {
        if (m_protectedNotice)
            m_protectedNotice->hide();
        return;
    }
    if (!m_protectedNotice) {
        m_protectedNotice = new QLabel(this);
        m_protectedNotice->setObjectName(QStringLiteral("ProtectedNotice"));
        m_protectedNotice->setWordWrap(true);
        m_protectedNotice->setStyleSheet(QStringLiteral("color: #c00000;"));
    }
    m_protectedNotice->setText(
        QStringLiteral("購入データのファイルを正しく読み込めなかったため、カードの登録・訂正・"
                       "削除と照合結果の保存はできません。"));
    // Along the foot of the window, below the card.
    const int height = twipsToPixelsY(480);
    // Placed from the window's current size: 480 twips tall at the bottom edge, inset 60 twips on
    // each side.
    m_protectedNotice->setGeometry(twipsToPixelsX(60), this->height() - height,
                                   width() - twipsToPixelsX(120), height);
    m_protectedNotice->show();
    // Raised so that the card and the buttons do not cover it.
    m_protectedNotice->raise();
}

// Checks the cards file, then the results file. Each file gives at most one message, in this order
// of precedence: too many cards, damaged, kept from writes, then truncated.
void PurchaseCardWindow::reportLoad(const CardStore::LoadReport& report) {
    const auto one = [this, &report](const CardStore::FileLoad& f, const QString& path) {
        const QString file = QFileInfo(path).fileName();
        if (f.tooMany) {
            m_program.ask(
                this,
                QStringLiteral("「%1」のカードが多すぎます。\n先頭の%2件だけを表示します。"
                               "このファイルには保存しません。")
                    .arg(file)
                    .arg(MaxCards),
                MsgIcon::Critical);
        } else if (f.status == ReadStatus::Damaged) {
            // The files are told apart by address. The message names the other file too, because
            // damage in one keeps both from being written.
            const QString other = &f == &report.cards ? m_book.resultPath() : m_book.cardPath();
            m_program.ask(
                this,
                QStringLiteral("「%1」の%2行目が壊れています。\n"
                               "読み込めた%3件を表示します。\n"
                               "ファイルを直すまで、このファイルと「%4」は書き換えません。")
                    .arg(file)
                    .arg(f.line)
                    .arg(f.count)
                    .arg(QFileInfo(other).fileName()),
                MsgIcon::Critical);
        } else if (f.kept) {
            m_program.ask(this,
                          QStringLiteral("「%1」を読み込めませんでした。\n%2\n"
                                         "このファイルは書き換えません。")
                              .arg(file, describeReadFailure(f.status, f.line)),
                          MsgIcon::Critical);
        } else if (f.status == ReadStatus::Truncated) {
            m_program.ask(this,
                          QStringLiteral("「%1」の最後のデータが途中で切れています。\n"
                                         "読み込めた%2件を使います。")
                              .arg(file)
                              .arg(f.count),
                          MsgIcon::Warning);
        }
    };
    one(report.cards, m_book.cardPath());
    one(report.results, m_book.resultPath());
}

void PurchaseCardWindow::reportWriteFailure(const QString& path) {
    m_program.ask(this, writeFailureText(path), MsgIcon::Critical);
}

// Silent when both files were written. Otherwise it shows one message, a warning when the files
// changed on disk and critical for any other failure.
void PurchaseCardWindow::reportWrites(const PurchaseBook::Written& written) {
    if (written.cards && written.results)
        return;
    m_program.ask(this, saveFailureText(m_book, m_book.cardPath()),
                  m_book.lastSave() == CardStore::Save::ChangedOnDisk ? MsgIcon::Warning
                                                                      : MsgIcon::Critical);
    // Something else wrote the files: show what they hold now.
    if (m_book.lastSave() == CardStore::Save::ChangedOnDisk)
        showStoredCards();
}

} // namespace kazuna
