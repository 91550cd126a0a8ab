#include "app/programstart.h"

#include "core/common/recordfile.h"
#include "core/draws/drawhistory.h"
#include "core/draws/drawtable.h"
#include "core/purchases/purchasebook.h"
#include "core/purchases/purchasefiles.h"
#include "core/settings/programoptions.h"
#include "core/settings/settingsstore.h"
#include "gui/results/resultsupdater.h"
#include "gui/shell/formnames.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/programcontext.h"
#include "gui/shell/windowregistry.h"

#include <QDir>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cctype>

namespace kazuna {

ProgramStart::ProgramStart(ProgramContext& program, QObject* parent)
    : QObject(parent), m_program(program) {
    // The start runs inside the main window's first making, so whoever asks for the main window
    // (the splash as it finishes, a screenshot, a test) gets it started.
    connect(&program.windows(), &Windows::windowLoaded, this,
            [this](const QString& name, QWidget* window) {
                if (m_started || name != forms::Main)
                    return;
                m_started = true;
                run(*static_cast<MainWindow*>(window));
            });
}

int ProgramStart::nextOpenCount(const QString& stored) {
    const QString hex = stored.mid(2).trimmed();
    qsizetype digits = 0;
    while (digits < hex.size() && digits < 8 && std::isxdigit(hex[digits].toLatin1()))
        ++digits;
    bool ok = false;
    const qint64 count = hex.left(digits).toLongLong(&ok, 16);
    const qint64 next = (ok ? count : 0) + 1;
    return static_cast<int>(std::clamp<qint64>(next, 1, 32767));
}

QString ProgramStart::openCounterText(int count) {
    return QStringLiteral("AC") + QString::number(count, 16).toUpper();
}

void ProgramStart::run(MainWindow& main) {
    const ProgramContext::Config& config = m_program.config();
    m_program.setOpenCount(nextOpenCount(m_program.settings().text(ProgramSettings::OpenCounter)));

    reportImport(&main, m_program.draws().importDrawFile(), DrawImportFileName, DrawFileName);
    reportImport(&main, m_program.purchases().importCardFile(), CardImportFileName, CardFileName);
    if (const int shipped =
            DrawHistory::installShippedHistory(config.installFolder, config.shareFolder)) {
        m_program.draws().reload();
        main.showStatus(QStringLiteral("第1回～第%1回の当選番号を用意しました").arg(shipped));
    }

    main.showHistoryState();
    if (!config.startNotice.isEmpty())
        main.showStatus(config.startNotice);
    // Only with the player's consent: the option is off until ticked.
    QTimer::singleShot(0, &main,
                       [&program = m_program, &main] { program.results().checkAtStart(&main); });
    // A write of the settings waits for the disk (the settings file is locked, and the lock is
    // synced): the start's own writes come after the main window's first picture, which is
    // painted when it handles its first update request.
    m_main = &main;
    main.installEventFilter(this);
}

bool ProgramStart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_main && event->type() == QEvent::UpdateRequest) {
        m_main->removeEventFilter(this);
        m_main = nullptr;
        QTimer::singleShot(0, this, &ProgramStart::writeSettings);
    }
    return QObject::eventFilter(watched, event);
}

void ProgramStart::writeSettings() {
    SettingsStore& settings = m_program.settings();
    // Stored for whoever looks at the settings; the program itself takes the folder from its
    // configuration.
    settings.store(ProgramSettings::InstallFolder,
                   QDir::toNativeSeparators(m_program.config().installFolder));
    settings.store(ProgramSettings::OpenCounter, openCounterText(m_program.openCount()));
    Q_EMIT startWritten();
}

void ProgramStart::reportImport(QWidget* parent, const ImportOutcome& outcome,
                                const QString& importName, const QString& targetName) {
    if (outcome.kind == ImportOutcome::Failed) {
        m_program.ask(
            parent,
            QStringLiteral("取込ファイル「%1」を取り込めませんでした。\n%2\n「%3」は元のままです。")
                .arg(importName, outcome.reason, targetName),
            MsgIcon::Critical);
    } else if (outcome.kind == ImportOutcome::Imported && outcome.zeroFields > 0) {
        m_program.ask(parent,
                      QStringLiteral("「%1」を取り込みました（%2件）。\n"
                                     "数字のない%3か所は0として読み込みました。")
                          .arg(importName)
                          .arg(outcome.count)
                          .arg(outcome.zeroFields),
                      MsgIcon::Information);
    }
    if (outcome.kind == ImportOutcome::Imported && outcome.importFileKept) {
        m_program.ask(
            parent,
            QStringLiteral("「%1」を取り込みましたが、このファイルを削除できませんでした。\n"
                           "次回の起動時にもう一度取り込まれないよう、削除してください。")
                .arg(importName),
            MsgIcon::Warning);
    }
}

} // namespace kazuna
