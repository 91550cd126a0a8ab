/*
 * Shows hints read from a file, one at a time, with a check box that stores whether the hints open
 * at start. The constructor builds the widgets and wires the buttons. load then sizes the window,
 * reads the check box state from the settings and passes the share folder's file to loadTips,
 * putting a how-to message in the text label when that fails. loadTips resets the position to 0
 * and calls nextTip, so the file's first line is shown first; nextTip walks forward and wraps to
 * the start after asking.
 */
#include "gui/settings/tipdialog.h"

#include "core/settings/settingsstore.h"
#include "core/settings/tipfile.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kazuna {

TipDialog::TipDialog(ProgramContext& program) : m_program(program) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ"));

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setAutoFillBackground(true);
    // The panel fills its background with the palette's Base colour instead of the window colour,
    // so the tips sit on their own paper-like area.
    QPalette paper = Picture1->palette();
    paper.setColor(QPalette::Window, paper.color(QPalette::Base));
    Picture1->setPalette(paper);

    Label1 = new QLabel(QStringLiteral("初めての人へ"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setBold(true);
    // The heading is 1.3 times the inherited size; for example, 9 pt becomes 11.7 pt.
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label1->setFont(heading);

    lblTipText = new QLabel(Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so a tip line that contains markup characters is shown literally.
    lblTipText->setTextFormat(Qt::PlainText);

    auto* paperLayout = new QVBoxLayout(Picture1);
    paperLayout->addWidget(Label1);
    paperLayout->addWidget(lblTipText, 1);

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("起動時にﾜﾝﾎﾟｲﾝﾄを表示する(&S)"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    cmdNextTip = new QPushButton(QStringLiteral("次を表示(&N)"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(Picture1, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(chkLoadTipsAtStartup);

    connect(cmdNextTip, &QPushButton::clicked, this, &TipDialog::nextTip);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    // Each toggle writes the option at once. This includes the setChecked call in load whenever it
    // changes the box's state.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this,
            [this](bool on) { m_program.settings().store(TipsAtStartupOption, on); });
}

void TipDialog::load() {
    resize(twipsToPixelsX(6000), twipsToPixelsY(3600));
    chkLoadTipsAtStartup->setChecked(tipAtStartup(m_program.settings()));
    const QString folder = m_program.config().shareFolder;
    // With no share folder the path stays empty, and loadTips gets that empty path rather than the
    // bare file name.
    const QString path = folder.isEmpty() ? QString() : QDir(folder).filePath(FileName);
    if (!loadTips(path)) {
        lblTipText->setText(QStringLiteral("ﾌｧｲﾙ ") + FileName +
                            QStringLiteral(" が見つかりませんでした。 \n\n"
                                           "「メモ帳」を使用して、1 行に 1 つのﾜﾝﾎﾟｲﾝﾄという"
                                           "形式でﾃｷｽﾄ ﾌｧｲﾙを作成し、") +
                            FileName +
                            QStringLiteral(" という名前で保存してください。 "
                                           "その後、そのﾌｧｲﾙをｱﾌﾟﾘｹｰｼｮﾝと同じﾌｫﾙﾀﾞに保存して"
                                           "ください。"));
    }
}

bool TipDialog::loadTips(const QString& path) {
    const std::optional<QStringList> tips = readTipFile(path);
    if (!tips)
        return false;
    m_tips = *tips;
    // Reset to 0 so that nextTip's increment lands on 1, the file's first line.
    m_currentTip = 0;
    nextTip();
    return true;
}

void TipDialog::nextTip() {
    // With no tips at all there is nothing to go back to, so the question is not asked.
    if (m_tips.isEmpty())
        return;
    ++m_currentTip;
    // Past the last tip: with three tips, the fourth press makes the index 4, which is greater
    // than 3. It goes back to 1 and asks before showing anything.
    if (m_currentTip > m_tips.size()) {
        m_currentTip = 1;
        if (m_program.ask(this, QStringLiteral("はじめに戻りました。続けますか？"),
                          MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
    }
    showCurrentTip();
}

void TipDialog::showCurrentTip() {
    // m_currentTip is 1-based while the list is 0-based. value() yields an empty string rather
    // than failing when the index is out of range.
    if (!m_tips.isEmpty())
        lblTipText->setText(m_tips.value(m_currentTip - 1));
}

} // namespace kazuna
