#include "gui/settings/optionsdialog.h"

#include "core/settings/settingsstore.h"
#include "core/settings/webdefaults.h"
#include "gui/platform/controls.h"
#include "gui/platform/twips.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kazuna {

namespace {
// Where the registry keeps the chosen browser's file name between showings of the window.
const char* const BrowserFileNameProperty = "frmSetOptions.browserFileName";

QLineEdit* makeText(QWidget* parent, const QString& name) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    return t;
}

// The file name of a path written with either kind of separator ("C:\Tools\b.exe" → "b.exe").
QString fileNameOf(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}
} // namespace

OptionsDialog::OptionsDialog(ProgramContext& program)
    : m_program(program), m_windows(program.windows()) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("【Kazuna】 - ｵﾌﾟｼｮﾝ"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("Webﾍﾟｰｼﾞ"));

    Frame1 = new QGroupBox(QStringLiteral("標準ﾌﾞﾗｳｻﾞｰの設定"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1 = makeText(Frame1, QStringLiteral("Text1"));
    Text1->setPlaceholderText(QStringLiteral("（空欄：デスクトップの既定のブラウザー）"));
    ComWeb = makeButton(Frame1, QStringLiteral("ComWeb"), QStringLiteral("..."));
    ComWeb->setFixedWidth(twips(400));
    // The field stands in its frame without a label, and "..." means nothing read aloud.
    Text1->setAccessibleName(QStringLiteral("標準ﾌﾞﾗｳｻﾞｰ"));
    ComWeb->setAccessibleName(QStringLiteral("標準ﾌﾞﾗｳｻﾞｰを選ぶ"));
    auto* browserRow = new QHBoxLayout(Frame1);
    browserRow->addWidget(Text1, 1);
    browserRow->addWidget(ComWeb);

    Frame2 = new QGroupBox(QStringLiteral("URLの設定"), page);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label1 = new QLabel(QStringLiteral("作者 Home Page ："), Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text2 = makeText(Frame2, QStringLiteral("Text2"));
    Label2 = new QLabel(QStringLiteral("宝くじ公式ｻｲﾄ ："), Frame2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text3 = makeText(Frame2, QStringLiteral("Text3"));
    Label1->setBuddy(Text2);
    Label2->setBuddy(Text3);
    Text2->setAccessibleName(QStringLiteral("作者 Home Page"));
    Text3->setAccessibleName(QStringLiteral("宝くじ公式ｻｲﾄ"));
    Command3 = makeButton(Frame2, QStringLiteral("Command3"), QStringLiteral("変　更"));
    ComRst = makeButton(Frame2, QStringLiteral("ComRst"), QStringLiteral("初期状態に戻す"));
    auto* addressGrid = new QGridLayout(Frame2);
    addressGrid->addWidget(Label1, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    addressGrid->addWidget(Text2, 0, 1);
    addressGrid->addWidget(Label2, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    addressGrid->addWidget(Text3, 1, 1);
    auto* addressButtons = new QHBoxLayout;
    addressButtons->addStretch(1);
    addressButtons->addWidget(Command3);
    addressButtons->addWidget(ComRst);
    addressGrid->addLayout(addressButtons, 2, 0, 1, 2);
    addressGrid->setColumnStretch(1, 1);

    // Where new results come from; the address is plain to see and to change, as public
    // results files move now and then.
    auto* results = new QGroupBox(QStringLiteral("当選番号の更新"), page);
    results->setObjectName(QStringLiteral("FrameResults"));
    auto* resultsLabel = new QLabel(QStringLiteral("当選番号ファイル (CSV) ："), results);
    m_resultsUrl = makeText(results, QStringLiteral("TextResultsUrl"));
    m_checkAtStart = new QCheckBox(QStringLiteral("起動時に最新の当選番号を確認する"), results);
    m_checkAtStart->setObjectName(QStringLiteral("CheckResultsAtStart"));
    auto* resultsGrid = new QGridLayout(results);
    resultsGrid->addWidget(resultsLabel, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    resultsGrid->addWidget(m_resultsUrl, 0, 1);
    resultsGrid->addWidget(m_checkAtStart, 1, 0, 1, 2);
    resultsGrid->setColumnStretch(1, 1);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(Frame1);
    pageLayout->addWidget(Frame2);
    pageLayout->addWidget(results);
    pageLayout->addStretch(1);

    ComOK = makeButton(this, QStringLiteral("ComOK"), QStringLiteral("OK"));
    ComCancel = makeButton(this, QStringLiteral("ComCancel"), QStringLiteral("キャンセル"));
    ComOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ComOK);
    buttons->addWidget(ComCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    connect(ComWeb, &QPushButton::clicked, this, &OptionsDialog::chooseBrowser);
    connect(Command3, &QPushButton::clicked, this, &OptionsDialog::unlockAddresses);
    connect(ComRst, &QPushButton::clicked, this, &OptionsDialog::restoreDefaultAddresses);
    connect(ComOK, &QPushButton::clicked, this, &OptionsDialog::saveAndClose);
    connect(ComCancel, &QPushButton::clicked, this, &QWidget::close);
}

void OptionsDialog::load() {
    resize(twipsToPixelsX(6600), twipsToPixelsY(4200));
    const SettingsStore& settings = m_program.settings();
    // The boxes edit the texts as they are stored; only a retired placeholder shows as empty.
    Text1->setText(settings.text(WebSettings::Browser, WebSettings::DefaultBrowser));
    const QString home = settings.text(WebSettings::HomePage, WebSettings::DefaultHomePage);
    Text2->setText(WebSettings::HomePage.isRetired(home) ? QString() : home);
    Text3->setText(settings.text(WebSettings::OfficialSite, WebSettings::DefaultOfficialSite));
    m_resultsUrl->setText(settings.value(WebSettings::ResultsCsv));
    m_resultsUrl->setCursorPosition(0);
    m_checkAtStart->setChecked(settings.value(WebSettings::CheckResultsAtStart));
    Text1->setCursorPosition(0);
    Text2->setCursorPosition(0);
    Text3->setCursorPosition(0);
    lockAddresses();
}

void OptionsDialog::setAddressesEditable(bool editable) {
    // Locked boxes take the light 3-D colour so that they read as not for typing.
    const QPalette::ColorRole background = editable ? QPalette::Base : QPalette::Midlight;
    for (QLineEdit* t : {Text2, Text3}) {
        t->setReadOnly(!editable);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, palette().color(background));
        t->setPalette(p);
    }
    ComRst->setEnabled(editable);
}

void OptionsDialog::lockAddresses() {
    setAddressesEditable(false);
}

void OptionsDialog::unlockAddresses() {
    setAddressesEditable(true);
}

void OptionsDialog::restoreDefaultAddresses() {
    Text2->setText(WebSettings::DefaultHomePage);
    Text3->setText(WebSettings::DefaultOfficialSite);
    lockAddresses();
}

void OptionsDialog::chooseBrowser() {
    const QString preset =
        m_program.settings().text(WebSettings::Browser, WebSettings::DefaultBrowser);
#ifdef Q_OS_WIN
    const QString filter = QStringLiteral("EXE File(*.exe);;ALL File(*.*)");
#else
    const QString filter = QStringLiteral("すべてのファイル (*)");
#endif
    const QString chosen =
        m_program.services().dialogs->openFileName(this, QString(), preset, filter);
    if (chosen.isEmpty())
        return; // cancelled: nothing changes
    // Any program the player can run is a browser to us; only what cannot be started is refused.
    const QFileInfo file(chosen);
    if (!file.isFile() || !file.isExecutable()) {
        m_program.ask(this,
                      QStringLiteral("「%1」は実行できるファイルではありません。\n"
                                     "ブラウザーのプログラムを選んでください。")
                          .arg(QDir::toNativeSeparators(chosen)),
                      MsgIcon::Critical);
        return;
    }
#ifdef Q_OS_WIN
    // File names do not tell case apart there, and the stored path has always been lower case.
    setBrowserFileName(fileNameOf(chosen).toLower());
    Text1->setText(chosen.toLower());
#else
    setBrowserFileName(fileNameOf(chosen));
    Text1->setText(chosen);
#endif
}

void OptionsDialog::saveAndClose() {
    SettingsStore& settings = m_program.settings();
    bool saved = settings.store(WebSettings::BrowserFile, browserFileName());
    saved &= settings.store(WebSettings::Browser, Text1->text());
    saved &= settings.store(WebSettings::HomePage, Text2->text());
    saved &= settings.store(WebSettings::OfficialSite, Text3->text());
    // The results address is stored only as the player's own: the default stays unstored, so
    // that a corrected default in a later version reaches every player who never changed it.
    QString resultsUrl = m_resultsUrl->text().trimmed();
    if (resultsUrl == WebSettings::DefaultResultsCsv)
        resultsUrl.clear();
    if (resultsUrl != settings.text(WebSettings::ResultsCsv).trimmed())
        saved &= settings.store(WebSettings::ResultsCsv, resultsUrl);
    saved &= settings.store(WebSettings::CheckResultsAtStart, m_checkAtStart->isChecked());
    if (!saved) {
        // The window stays open so that nothing typed is lost.
        m_program.ask(this,
                      QStringLiteral("設定を保存できませんでした。\n「%1」に書き込めません。")
                          .arg(settings.fileName()),
                      MsgIcon::Critical);
        return;
    }
    close();
}

QString OptionsDialog::browserFileName() const {
    return m_windows.property(BrowserFileNameProperty).toString();
}

void OptionsDialog::setBrowserFileName(const QString& name) {
    m_windows.setProperty(BrowserFileNameProperty, name);
}

} // namespace kazuna
