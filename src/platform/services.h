#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace kazuna {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
    AbortRetryIgnore,
    CancelTryContinue
};
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore, TryAgain, Continue };

// Modal message boxes. Every box the program shows goes through here.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual MsgAnswer ask(QWidget* parent, const QString& title, const QString& text, MsgIcon icon,
                          MsgButtons buttons) = 0;
};

// A font as the printer and the font dialog know it: name, size, styles and colour.
struct PrintFont {
    QString family = QStringLiteral("IPAGothic");
    double pointSize = 10.5;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    QColor color = Qt::black;

    QFont toFont() const;
    static PrintFont fromFont(const QFont& font, const QColor& color = Qt::black);
    bool operator==(const PrintFont&) const = default;
};

// A printout as data: text lines, one after another, with font changes between them.
struct PrintItem {
    enum Kind { Line, SetFont } kind = Line;
    QString text;
    PrintFont font;
};
using PrintDocument = QList<PrintItem>;

class Printing {
public:
    virtual ~Printing() = default;
    // The printer dialog: the number of copies, or nothing when cancelled.
    virtual std::optional<int> chooseCopies(QWidget* parent) = 0;
    // One print job on the printer chosen last; page breaks are automatic. False on failure.
    virtual bool print(const PrintDocument& document, int leftMarginMm = 0) = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The font dialog (with colour); nothing when cancelled.
    virtual std::optional<PrintFont> chooseFont(QWidget* parent, const PrintFont& initial) = 0;
    // The open-file dialog; filter in Qt's form ("Programs (*.exe);;All (*)"). Empty when
    // cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& startPath,
                                 const QString& filter) = 0;
};

// Starts an external program without waiting and never through a shell.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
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

// Everything the windows need from the outside world, handed to the window registry.
struct Services {
    std::shared_ptr<MessageBox> messageBox;
    std::shared_ptr<Printing> printing;
    std::shared_ptr<Dialogs> dialogs;
    std::shared_ptr<Launcher> launcher;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Random> random;

    // The real services over Qt. A valid `today` pins the clock to that date.
    static Services real(QDate today = {});
};

} // namespace kazuna
