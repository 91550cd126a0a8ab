/*
 * Opens the data folder's two dialogs: a read-only report from verifyDataFolder, and a list of
 * backup generations that can be restored. The report is rebuilt on every request, and an older
 * one is deleted first. The restore dialog is reused if it is still open and refilled from the
 * folder. Before restoring card or result files it closes the purchase window. After a restore it
 * has the draw history or purchase book read their files again, then lists the generations anew.
 */
#include "gui/datafolder/datadialogs.h"

#include "core/datafolder/backuprestore.h"
#include "core/datafolder/folderverify.h"
#include "core/draws/drawhistory.h"
#include "core/purchases/purchasebook.h"
#include "core/purchases/purchasefiles.h"
#include "gui/shell/formnames.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kazuna {

namespace {

// With WA_DeleteOnClose the dialog deletes itself when closed, so callers keep no pointer to it.
QDialog* makeDialog(QWidget* parent, const QString& name, const QString& title) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

QLabel* makeLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The button has the reject role, and rejected closes the dialog; with WA_DeleteOnClose that also
// deletes it.
QDialogButtonBox* closeButton(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    return buttons;
}

class RestoreDialog : public QDialog {
public:
    RestoreDialog(ProgramContext& program, QWidget* parent)
        : QDialog(parent), m_program(program), m_windows(program.windows()) {
        setObjectName(QStringLiteral("backupRestore"));
        setWindowTitle(QStringLiteral("バックアップから復元"));
        setAttribute(Qt::WA_DeleteOnClose);
        m_caption = makeLabel(this, QStringLiteral("caption"));
        m_list = new QListWidget(this);
        m_list->setObjectName(QStringLiteral("generations"));
        auto* buttons = closeButton(this);
        m_restore = buttons->addButton(QStringLiteral("元に戻す"), QDialogButtonBox::ActionRole);
        m_restore->setObjectName(QStringLiteral("restore"));
        connect(m_restore, &QPushButton::clicked, this, &RestoreDialog::restoreChosen);
        connect(m_list, &QListWidget::currentRowChanged, this,
                [this](int row) { m_restore->setEnabled(row >= 0); });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_caption);
        layout->addWidget(m_list, 1);
        layout->addWidget(buttons);
        resize(480, 320);
        fill();
    }

    // Lists the generations as they are now.
    void fill() {
        // Generations are read from the install folder on each fill, so the list shows what is on
        // disk now.
        m_generations = dataBackups(m_program.config().installFolder);
        m_list->clear();
        for (const BackupGeneration& g : m_generations)
            m_list->addItem(generationCaption(g));
        m_caption->setText(m_generations.isEmpty()
                               ? QStringLiteral("バックアップはまだありません。")
                               : QStringLiteral("元に戻すバックアップを選んでください"
                                                "（日時はそのファイルが置き換えられた時です）。"));
        m_restore->setEnabled(false);
    }

private:
    void restoreChosen() {
        const int row = m_list->currentRow();
        // Guards against no selection or a row beyond the list read last.
        if (row < 0 || row >= m_generations.size())
            return;
        const BackupGeneration g = m_generations[row];
        // For generation files a and b this gives 「a」「b」 for the question.
        const QString files =
            QStringLiteral("「") + g.files.join(QStringLiteral("」「")) + QStringLiteral("」");
        if (m_program.ask(this,
                          QStringLiteral("%1 のバックアップから%2を元に戻しますか？\n"
                                         "今のファイルはバックアップに残します。")
                              .arg(g.when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), files),
                          MsgIcon::Question, MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
            return;
        // Either the card file or the result file counts as touching purchase data.
        const bool cards = g.files.contains(CardFileName) || g.files.contains(ResultFileName);
        // The purchase window keeps the card it shows and saves the results as it closes: it
        // goes first, so that it cannot write over what comes back.
        const QString purchaseWindow = forms::PurchaseCard;
        if (cards && m_windows.isLoaded(purchaseWindow))
            m_windows.window(purchaseWindow)->close();
        // If the purchase window is still loaded after close, for example because its close was
        // refused, nothing is restored.
        if (cards && m_windows.isLoaded(purchaseWindow)) {
            m_program.ask(this,
                          QStringLiteral("購入履歴カードの画面を閉じてから元に戻してください。"),
                          MsgIcon::Warning);
            return;
        }

        const RestoreOutcome out = restoreBackup(m_program.config().installFolder, g);
        if (out.restored) {
            // Only the data whose files came back is read again; the purchase book reloads only if
            // it was already loaded.
            if (out.files.contains(DrawFileName) || out.files.contains(PrizeFileName))
                m_program.draws().reload();
            if (cards && m_program.purchases().isLoaded())
                m_program.purchases().load();
        }
        m_program.ask(this, out.message, out.restored ? MsgIcon::Information : MsgIcon::Warning);
        // The list is read again after every attempt so that it matches the folder.
        fill();
    }

    ProgramContext& m_program;
    Windows& m_windows;
    QLabel* m_caption;
    QListWidget* m_list;
    QPushButton* m_restore;
    QList<BackupGeneration> m_generations;
};

} // namespace

QDialog* showDataCheck(ProgramContext& program, QWidget* parent) {
    // A report is of one moment: asking again checks again, in place of the last one.
    delete parent->findChild<QDialog*>(QStringLiteral("dataCheck"), Qt::FindDirectChildrenOnly);
    QDialog* dialog =
        makeDialog(parent, QStringLiteral("dataCheck"), QStringLiteral("データの検査"));
    const QString folder = program.config().installFolder;
    const QStringList problems = verifyDataFolder(folder);
    QLabel* summary = makeLabel(dialog, QStringLiteral("summary"));
    // For example, three problems give "…3件の問題が見つかりました。" followed by the folder path in native
    // separators.
    summary->setText((problems.isEmpty()
                          ? QStringLiteral("データのファイルに問題は見つかりませんでした。")
                          : QStringLiteral("データのファイルに%1件の問題が見つかりました。")
                                .arg(problems.size())) +
                     QStringLiteral("\n") + QDir::toNativeSeparators(folder));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(summary);
    // The report area and the larger size are added only when there is something to list.
    if (!problems.isEmpty()) {
        auto* report = new QPlainTextEdit(problems.join(QLatin1Char('\n')), dialog);
        report->setObjectName(QStringLiteral("report"));
        report->setReadOnly(true);
        report->setLineWrapMode(QPlainTextEdit::NoWrap);
        layout->addWidget(report, 1);
        dialog->resize(560, 320);
    }
    layout->addWidget(closeButton(dialog));
    dialog->show();
    return dialog;
}

QDialog* showBackupRestore(ProgramContext& program, QWidget* parent) {
    // In this file only RestoreDialog sets the name "backupRestore" on a dialog, which is what the
    // cast relies on.
    auto* dialog = static_cast<RestoreDialog*>(
        parent->findChild<QDialog*>(QStringLiteral("backupRestore"), Qt::FindDirectChildrenOnly));
    if (dialog)
        dialog->fill();
    else
        dialog = new RestoreDialog(program, parent);
    // raise brings an existing dialog in front when it is reused.
    dialog->show();
    dialog->raise();
    return dialog;
}

} // namespace kazuna
