/*
 * The program's main window, with buttons for the other windows, a quick-pick group of six number
 * labels, and a menu with quit and version items. The constructor only builds the controls and
 * menus. load() does the start-up work: it sizes the window, records and reads back the install
 * folder, raises the open counter kept in the settings, works out the latest draw from today's
 * date, and imports any pending draw and card files from the install folder. The SysEnd button,
 * the menu's quit item and closing the window all go through confirmQuit, which asks once and
 * hands shutdown to the Windows object.
 */
#include "dedi6main.h"

#include "drawcalendar.h"
#include "drawtable.h"
#include "frmsplash.h"
#include "purchasefiles.h"
#include "recordfile.h"
#include "settingsstore.h"
#include "twips.h"
#include "windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace kazuna {

namespace {
// Buttons get an object name as well as a caption, so they can be found by name like the menu
// actions.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}
} // namespace

dedi6Main::dedi6Main(Windows& windows) : m_windows(windows) {
    setObjectName(QStringLiteral("dedi6Main"));
    setWindowTitle(QStringLiteral("【Kazuna】"));
    buildControls();
    buildMenus();
}

void dedi6Main::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Label2 = new QLabel(QStringLiteral("Label2"), central);
    Label2->setObjectName(QStringLiteral("Label2"));

    HitData = makeButton(central, QStringLiteral("HitData"), QStringLiteral("当選番号照合"),
                         QStringLiteral("当選番号照合"));
    Mywin = makeButton(central, QStringLiteral("Mywin"), QStringLiteral("購入履歴カード"),
                       QStringLiteral("購入履歴カード"));
    Oldwin = makeButton(central, QStringLiteral("Oldwin"), QStringLiteral("過去データ倉庫"),
                        QStringLiteral("過去データ一覧"));
    SysEnd = makeButton(central, QStringLiteral("SysEnd"), QStringLiteral("終 　了"),
                        QStringLiteral("ソフトを終了"));
    // Their windows arrive with later work; until then they stay disabled.
    for (QPushButton* b : {HitData, Mywin, Oldwin})
        b->setEnabled(false);
    // Quitting runs through confirmQuit, which also serves the menu item and the window's close
    // event.
    connect(SysEnd, &QPushButton::clicked, this, [this] { confirmQuit(); });

    Lucky = new QGroupBox(QStringLiteral("クイックピック"), central);
    Lucky->setObjectName(QStringLiteral("Lucky"));
    Label1 = new QLabel(QStringLiteral("ラッキーナンバー"), Lucky);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(2);
    for (int i = 0; i < 6; ++i) {
        Lucky1[i] = new QLabel(Lucky);
        // The object names run "Lucky1(0)" to "Lucky1(5)", matching the array index.
        Lucky1[i]->setObjectName(QStringLiteral("Lucky1(%1)").arg(i));
        Lucky1[i]->setAlignment(Qt::AlignCenter);
        Lucky1[i]->setFrameShape(QFrame::Panel);
        Lucky1[i]->setFrameShadow(QFrame::Sunken);
        Lucky1[i]->setMinimumWidth(20);
        numbers->addWidget(Lucky1[i]);
    }
    slot = makeButton(Lucky, QStringLiteral("slot"), QStringLiteral("スタート"),
                      QStringLiteral("スタート"));
    slot->setEnabled(false);
    PrintX = makeButton(Lucky, QStringLiteral("PrintX"), QStringLiteral("印　　刷"),
                        QStringLiteral("ラッキーナンバー印刷"));
    auto* luckyButtons = new QHBoxLayout;
    luckyButtons->addWidget(slot);
    luckyButtons->addWidget(PrintX);
    auto* luckyLayout = new QVBoxLayout(Lucky);
    luckyLayout->setContentsMargins(4, 4, 4, 4);
    luckyLayout->addWidget(Label1);
    luckyLayout->addLayout(numbers);
    luckyLayout->addStretch(1);
    luckyLayout->addLayout(luckyButtons);

    // Once started, it fires every 100 ms; nothing here starts it or connects it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {HitData, Mywin, Oldwin, SysEnd}) {
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        buttons->addWidget(b);
    }
    auto* body = new QHBoxLayout;
    body->addLayout(buttons, 1);
    body->addWidget(Lucky, 1);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(Label2);
    layout->addLayout(body, 1);
}

// Each action is named so that action() can find it later with findChild; any name used there must
// match one given here.
QAction* dedi6Main::addItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QAction* dedi6Main::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void dedi6Main::buildMenus() {
    QMenu* mainMenu = menuBar()->addMenu(QStringLiteral("ﾒﾆｭｰ"));
    mainMenu->setObjectName(QStringLiteral("Main_menu"));
    QAction* end = addItem(mainMenu, QStringLiteral("end"), QStringLiteral("終了"));
    connect(end, &QAction::triggered, this, [this] { confirmQuit(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ"));
    help->setObjectName(QStringLiteral("Help_menu"));
    QAction* version = addItem(help, QStringLiteral("version"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));
    // Shows the splash window held by Windows and brings it to the front, even if it is already
    // open.
    connect(version, &QAction::triggered, this, [this] {
        frmSplash* splash = m_windows.splash();
        splash->show();
        splash->raise();
    });
}

void dedi6Main::load() {
    // The size is given in twips and converted to pixels on each axis.
    resize(twipsToPixelsX(4300), twipsToPixelsY(3560));
    PrintX->setEnabled(false);
    m_patternCount = 0;

    SettingsStore& settings = m_windows.settings();
    // The configured install folder is written first and then read back, so InstallPath comes from
    // the settings. The literal path is only the fallback of that read.
    settings.save(SettingsStore::Settings, QStringLiteral("InstallDir"),
                  QDir::toNativeSeparators(m_windows.config().installFolder));
    InstallPath = QDir::fromNativeSeparators(
        settings.read(SettingsStore::Settings, QStringLiteral("InstallDir"),
                      QStringLiteral("C:\\Program Files\\Kazuna")));
    // Trailing slashes are dropped so filePath joins cleanly: "C:/Program Files/Kazuna/" becomes
    // "C:/Program Files/Kazuna". A lone "/" is kept.
    while (InstallPath.size() > 1 && InstallPath.endsWith(QLatin1Char('/')))
        InstallPath.chop(1);

    // Decoding must come before encoding, so that the raised count is the one written back.
    Sub_DECODER();
    Sub_ENCODER();

    const QDate today = m_windows.services().clock->today();
    const DrawDay next = DrawCalendar::nextOnOrAfter(today);
    Label2->setText(DrawCalendar::calendarText(today));
    // The draw number just before the next draw, capped to fit the 16-bit field. For example, a
    // next draw numbered 1901 gives 1900.
    HitNewKai = static_cast<qint16>(std::min(next.number - 1, 32767));
    const DrawDay latest = DrawCalendar::previous(next);
    LatestDrawDate = latest.date;
    LatestDrawDateText = QLocale().toString(latest.date, QLocale::ShortFormat);

    // Both imports read from InstallPath, so they must follow its computation above.
    OldData_Set();
    MyData_Set();

    DataFile = QDir(InstallPath).filePath(DrawFileName);
}

void dedi6Main::Sub_DECODER() {
    // After the first two characters, up to 8 leading hex digits are parsed, so the value always
    // fits in a qint64. For example, "AC1F" reads 31 and OpenCount becomes 32, while an empty or
    // unreadable value gives 1.
    m_counterText = m_windows.settings().read(SettingsStore::Settings, QStringLiteral("TnuocNepo"));
    // The stored form is "AC" and the count in hexadecimal; anything unreadable counts as 0.
    const QString hex = m_counterText.mid(2).trimmed();
    qsizetype digits = 0;
    while (digits < hex.size() && digits < 8 && std::isxdigit(hex[digits].toLatin1()))
        ++digits;
    bool ok = false;
    const qint64 count = hex.left(digits).toLongLong(&ok, 16);
    // A 16-bit counter: it stops at its largest value instead of turning negative.
    const qint64 next = (ok ? count : 0) + 1;
    OpenCount = static_cast<qint16>(std::clamp<qint64>(next, 1, 32767));
}

void dedi6Main::Sub_ENCODER() {
    // Writes the counter back as "AC" plus uppercase hex. For example, 32 is saved as "AC20",
    // which the next start reads as 32 and raises to 33.
    m_counterText = QStringLiteral("AC") + QString::number(OpenCount, 16).toUpper();
    m_windows.settings().save(SettingsStore::Settings, QStringLiteral("TnuocNepo"), m_counterText);
}

void dedi6Main::reportImport(const ImportOutcome& outcome, const QString& importName,
                             const QString& targetName) {
    // A failed import is reported with its reason, and the message says the target file is
    // unchanged. A successful import whose import file could not be deleted brings a warning,
    // because that file would be imported again at the next start. Every other outcome is silent.
    if (outcome.kind == ImportOutcome::Failed) {
        m_windows.ask(
            this,
            QStringLiteral("取込ファイル「%1」を取り込めませんでした。\n%2\n「%3」は元のままです。")
                .arg(importName, outcome.reason, targetName),
            MsgIcon::Critical);
    } else if (outcome.kind == ImportOutcome::Imported && outcome.importFileKept) {
        m_windows.ask(
            this,
            QStringLiteral("「%1」を取り込みましたが、このファイルを削除できませんでした。\n"
                           "次回の起動時にもう一度取り込まれないよう、削除してください。")
                .arg(importName),
            MsgIcon::Warning);
    }
}

void dedi6Main::OldData_Set() {
    reportImport(importDrawFile(InstallPath), DrawImportFileName, DrawFileName);
}

void dedi6Main::MyData_Set() {
    reportImport(importCardFile(InstallPath), CardImportFileName, CardFileName);
}

bool dedi6Main::confirmQuit() {
    // Once shutdown is under way, closing goes ahead without asking again, so the close events
    // that shutdown sends do not bring up a second question.
    if (m_windows.ending())
        return true;
    if (m_windows.ask(this, QStringLiteral("終了しますか？"), MsgIcon::Question,
                      MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    // Shutdown is handed to Windows before true is returned; answering No leaves everything open
    // and makes closeEvent ignore the close.
    m_windows.endProgram();
    return true;
}

void dedi6Main::closeEvent(QCloseEvent* event) {
    if (confirmQuit())
        event->accept();
    else
        event->ignore();
}

} // namespace kazuna
