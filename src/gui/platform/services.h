#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/print/printdocument.h"

#include <memory>
#include <optional>

class QMessageBox;
class QPrinter;
class QWidget;

namespace kazuna {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoDefaultNo, // for a step that is hard to take back: Enter and nobody there answer No
    YesNoCancel,
    RetryCancel,
    AbortRetryIgnore,
    CancelTryContinue
};
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore, TryAgain, Continue };

// The button a box answers with when nobody is there to press one: the first it offers.
MsgAnswer defaultAnswer(MsgButtons buttons);

// Modal message boxes. Every box the program shows goes through here.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual MsgAnswer ask(QWidget* parent, const QString& title, const QString& text, MsgIcon icon,
                          MsgButtons buttons) = 0;
};

// Makes `box` at least as wide as its title needs: a box sizes itself to its text alone, and
// the window manager cuts a title wider than the window ("全デ…").
void fitTitle(QMessageBox& box);

// The Qt font of a printout font. A family that is not installed (the printouts name Windows
// fonts) falls back on an installed Japanese font rather than on one without Japanese glyphs.
QFont toQFont(const PrintFont& font);
QColor toQColor(const PrintFont& font);
PrintFont toPrintFont(const QFont& font, const QColor& color = Qt::black);

class Printing {
public:
    virtual ~Printing() = default;
    // The printer dialog: the number of copies, or nothing when cancelled.
    virtual std::optional<int> chooseCopies(QWidget* parent) = 0;
    // One print job on the printer chosen last: the lines one after another from the page's
    // margins, a new page whenever the next line no longer fits. False when the job failed.
    virtual bool print(const PrintDocument& document) = 0;
};

// The painting behind the real printer: one job on `printer`. The number of pages printed, 0 when
// the printer could not be started.
int paintDocument(QPrinter& printer, const PrintDocument& document);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The font dialog (with colour); nothing when cancelled.
    virtual std::optional<PrintFont> chooseFont(QWidget* parent, const PrintFont& initial) = 0;
    // The open-file dialog; filter in Qt's form ("Programs (*.exe);;All (*)"). Empty when
    // cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& startPath,
                                 const QString& filter) = 0;
    // The save-file dialog (asks before replacing a file); empty when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& startPath,
                                 const QString& filter) = 0;
};

// Starts an external program without waiting and never through a shell, or hands an address to
// whatever the desktop opens such addresses with (its default browser, its file viewer).
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // False when the desktop has nothing that would open it.
    virtual bool openUrl(const QUrl& url) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class Random {
public:
    virtual ~Random() = default;
    // Uniform in [0, 1).
    virtual double next() = 0;
    virtual void seed(quint32 seed) = 0;
};

class Notifier;

// Everything the windows need from the outside world, held by the program's context.
struct Services {
    std::shared_ptr<MessageBox> messageBox;
    std::shared_ptr<Printing> printing;
    std::shared_ptr<Dialogs> dialogs;
    std::shared_ptr<Launcher> launcher;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Random> random;
    std::shared_ptr<Notifier> notifier;

    // Message boxes on the screen, or on standard error without waiting (runs with nobody at
    // the screen).
    enum class Boxes { Screen, Console };
    // The real services over Qt. A valid `today` pins the clock to that date.
    static Services real(QDate today = {}, Boxes boxes = Boxes::Screen);
};

} // namespace kazuna
