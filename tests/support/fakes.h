#pragma once

#include "core/platform/notifier.h"
#include "gui/platform/services.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace kazuna::test {

struct ShownBox {
    QString title;
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
    MsgAnswer answer;
    bool expected;
};

// Message boxes that never block. A test scripts the answers it expects; every box shown is
// recorded. A box nobody expected gets the harmless answer and counts as a failure.
class FakeMessageBox final : public MessageBox {
public:
    MsgAnswer ask(QWidget* parent, const QString& title, const QString& text, MsgIcon icon,
                  MsgButtons buttons) override;

    // The next box whose text contains `textContains` gets `answer`; `whileShown` runs before
    // the answer, as what the user does while the box is up.
    void expect(const QString& textContains, MsgAnswer answer = MsgAnswer::Ok,
                std::function<void()> whileShown = {});

    QList<ShownBox> shown;
    QStringList unexpected() const;
    QStringList unused() const;
    void clear();

private:
    struct Expectation {
        QString text;
        MsgAnswer answer;
        std::function<void()> whileShown;
    };
    std::deque<Expectation> m_expectations;
};

class FakePrinting final : public Printing {
public:
    std::optional<int> chooseCopies(QWidget*) override;
    bool print(const PrintDocument& document) override;

    std::optional<int> copiesAnswer = 1; // nothing = the user cancels the printer dialog
    bool failPrint = false;
    int dialogsShown = 0;
    QList<PrintDocument> jobs;
};

class FakeDialogs final : public Dialogs {
public:
    std::optional<PrintFont> chooseFont(QWidget*, const PrintFont& initial) override;
    QString openFileName(QWidget*, const QString& title, const QString& startPath,
                         const QString& filter) override;
    QString saveFileName(QWidget*, const QString& title, const QString& startPath,
                         const QString& filter) override;

    std::optional<PrintFont> fontAnswer; // nothing = cancelled
    QString fileAnswer;                  // empty = cancelled
    QString saveAnswer;                  // empty = cancelled
    int fontDialogs = 0;
    struct FileCall {
        QString title, startPath, filter;
    };
    QList<FileCall> fileCalls;
    QList<FileCall> saveCalls;
    PrintFont lastInitialFont;
};

class FakeLauncher final : public Launcher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;

    bool succeed = true;
    struct Call {
        QString program;
        QStringList arguments;
    };
    QList<Call> calls;
    // The addresses handed to the desktop's own opener.
    QList<QUrl> opened;
};

class FakeClock final : public Clock {
public:
    QDate today() const override { return date; }
    QDate date{2002, 8, 22};
};

// Random values in [0, 1) from a script; after the script it repeats the last value
// (0 when none).
class FakeRandom final : public Random {
public:
    double next() override;
    void seed(quint32 s) override { seeds.append(s); }
    std::deque<double> values;
    QList<quint32> seeds;

private:
    double m_last = 0;
};

// Desktop notices kept in order, never shown.
class FakeNotifier final : public Notifier {
public:
    void notify(const QString& title, const QString& body) override {
        notices.append({title, body});
    }
    QList<QPair<QString, QString>> notices;
};

struct Fakes {
    std::shared_ptr<FakeMessageBox> messageBox = std::make_shared<FakeMessageBox>();
    std::shared_ptr<FakePrinting> printing = std::make_shared<FakePrinting>();
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeRandom> random = std::make_shared<FakeRandom>();
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();

    Services services() const;
};

} // namespace kazuna::test
