/*
 * Supplies Qt implementations of the program's services: message boxes (on screen or written to
 * standard error), printing, font and file dialogs, process and URL launching, a clock that can be
 * pinned to a date, and a random source. Services::real builds one of each into a Services value,
 * picking the message box by Boxes. Printing goes from QtPrinting::chooseCopies, which runs the
 * print dialog and takes the copy count, to print, which paints the document's items through
 * paintDocument, wrapping long lines with fitToWidth and starting new pages as needed. toQFont,
 * toQColor and toPrintFont convert between PrintFont and Qt's types.
 */
#include "gui/platform/services.h"

#include "core/platform/notifier.h"

#include <cstdio>

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <random>

namespace kazuna {

// An empty family keeps Qt's default face, and a size of zero or below becomes 11 points. An
// unknown family is still tried first, then each fallback in turn.
QFont toQFont(const PrintFont& font) {
    QFont f;
    if (!font.family.isEmpty()) {
        // Japanese gothic faces that are commonly installed, for families this machine lacks.
        static const QStringList JapaneseFallbacks = {
            QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
            QStringLiteral("TakaoPGothic")};
        if (QFontDatabase::hasFamily(font.family))
            f.setFamily(font.family);
        else
            f.setFamilies(QStringList{font.family} + JapaneseFallbacks);
    }
    f.setPointSizeF(font.pointSize > 0 ? font.pointSize : 11);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeout);
    return f;
}

QColor toQColor(const PrintFont& font) {
    // Only the low 24 bits are kept, so the top byte of the stored value never reaches fromRgb,
    // which treats the colour as opaque.
    return QColor::fromRgb(font.color & 0xFFFFFFu);
}

PrintFont toPrintFont(const QFont& font, const QColor& color) {
    PrintFont p;
    p.family = font.family();
    // A font sized in pixels reports no point size; it gets the same 11 points toQFont uses.
    p.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 11;
    p.bold = font.bold();
    p.italic = font.italic();
    p.underline = font.underline();
    p.strikeout = font.strikeOut();
    // rgb() carries alpha in the top byte; masking it off matches what toQColor reads back.
    p.color = color.rgb() & 0xFFFFFFu;
    return p;
}

namespace {
// A line wider than the page goes on over as many lines as it needs rather than being cut off at
// the page's edge.
QStringList fitToWidth(const QString& text, const QFontMetricsF& metrics, double width) {
    QStringList parts;
    QString rest = text;
    // The size test stops a lone too-wide character from looping forever.
    while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
        qsizetype fits = 1;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width)
            ++fits;
        parts.append(rest.left(fits));
        rest = rest.mid(fits);
    }
    parts.append(rest);
    return parts;
}
} // namespace

// Returns the number of pages painted, or 0 if the painter cannot start, a new page fails or
// ending fails. SetFont items change only the font and pen; each text item is wrapped to the page
// width and drawn line by line from the top of the printable area.
int paintDocument(QPrinter& printer, const PrintDocument& document) {
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // The painter's origin is the top left corner of the printable area inside the margins.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    auto applyFont = [&](const PrintFont& font) {
        // Building the font against the printer resolves it at the printer's resolution, so the
        // metrics used for wrapping match the printed output.
        painter.setFont(QFont(toQFont(font), &printer));
        painter.setPen(toQColor(font));
    };
    // Text before any SetFont item uses what toQFont and toQColor make of a default PrintFont.
    applyFont(PrintFont{});
    int pages = 1;
    double y = 0;
    for (const PrintItem& item : document.items()) {
        if (item.kind == PrintItem::SetFont) {
            applyFont(item.font);
            continue;
        }
        const QFontMetricsF metrics(painter.font(), &printer);
        for (const QString& part : fitToWidth(item.text, metrics, page.width())) {
            // The y > 0 test always draws the first line on a page, so a line taller than the page
            // cannot produce endless blank pages.
            if (y > 0 && y + metrics.height() > page.height()) {
                if (!printer.newPage()) {
                    painter.end();
                    return 0;
                }
                ++pages;
                y = 0;
            }
            // An empty part draws nothing but still takes a line's spacing, so empty items print
            // as blank lines.
            if (!part.isEmpty())
                painter.drawText(QPointF(0, y + metrics.ascent()), part);
            y += metrics.lineSpacing();
        }
    }
    return painter.end() ? pages : 0;
}

// Adds a spacer row across the whole grid, wide enough for the title in bold at 1.2× plus eight
// line heights for the icon and buttons. A 200-pixel title with 16-pixel lines needs 328 pixels.
void fitTitle(QMessageBox& box) {
    // Title bars draw in a bold face, often larger, beside an icon and two or three buttons.
    QFont font = box.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const int buttonsAndIcon = QFontMetrics(box.font()).height() * 8;
    const int needed = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + buttonsAndIcon;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

namespace {

// Maps MsgIcon and MsgButtons onto a modal QMessageBox. CancelTryContinue gets a standard Cancel
// plus two added buttons, which are recognised by clickedButton.
class QtMessageBox final : public MessageBox {
public:
    MsgAnswer ask(QWidget* parent, const QString& title, const QString& text, MsgIcon icon,
                  MsgButtons buttons) override {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        QMessageBox::StandardButtons set;
        switch (buttons) {
        case MsgButtons::Ok:
            set = QMessageBox::Ok;
            break;
        case MsgButtons::OkCancel:
            set = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo:
            set = QMessageBox::Yes | QMessageBox::No;
            break;
        case MsgButtons::YesNoCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case MsgButtons::RetryCancel:
            set = QMessageBox::Retry | QMessageBox::Cancel;
            break;
        case MsgButtons::AbortRetryIgnore:
            set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
            break;
        case MsgButtons::CancelTryContinue:
            set = QMessageBox::Cancel;
            break;
        }
        box.setStandardButtons(set);
        if (buttons == MsgButtons::YesNoDefaultNo)
            box.setDefaultButton(QMessageBox::No);
        QAbstractButton* tryAgain = nullptr;
        QAbstractButton* continueButton = nullptr;
        if (buttons == MsgButtons::CancelTryContinue) {
            tryAgain = box.addButton(QStringLiteral("再試行(&T)"), QMessageBox::AcceptRole);
            continueButton = box.addButton(QStringLiteral("続行(&C)"), QMessageBox::AcceptRole);
        }
        fitTitle(box);
        const int result = box.exec();
        // The added buttons are checked before the result, since exec's result for them is not a
        // standard button value.
        if (tryAgain && box.clickedButton() == tryAgain)
            return MsgAnswer::TryAgain;
        if (continueButton && box.clickedButton() == continueButton)
            return MsgAnswer::Continue;
        switch (result) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Retry:
            return MsgAnswer::Retry;
        case QMessageBox::Abort:
            return MsgAnswer::Abort;
        case QMessageBox::Ignore:
            return MsgAnswer::Ignore;
        default:
            // Escape or the close box: the harmless answer of each button set.
            switch (buttons) {
            case MsgButtons::Ok:
                return MsgAnswer::Ok;
            case MsgButtons::YesNo:
            case MsgButtons::YesNoDefaultNo:
                return MsgAnswer::No;
            case MsgButtons::AbortRetryIgnore:
                return MsgAnswer::Abort;
            default:
                return MsgAnswer::Cancel;
            }
        }
    }
};

// One QPrinter serves both chooseCopies and print, so the printer and settings picked in the
// dialog are the ones print then uses.
class QtPrinting final : public Printing {
public:
    std::optional<int> chooseCopies(QWidget* parent) override {
        QPrintDialog dialog(&m_printer, parent);
        // Offers printing into a PDF file beside the printers.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Every copy is a job of its own, so the printer itself prints each job once.
        const int copies = std::max(1, m_printer.copyCount());
        m_printer.setCopyCount(1);
        return copies;
    }

    bool print(const PrintDocument& document) override {
        m_printer.setDocName(QStringLiteral("Kazuna"));
        return paintDocument(m_printer, document) > 0;
    }

private:
    QPrinter m_printer{QPrinter::HighResolution};
};

class QtDialogs final : public Dialogs {
public:
    std::optional<PrintFont> chooseFont(QWidget* parent, const PrintFont& initial) override {
        // Qt's font dialog has no colour; a button beside OK and Cancel adds it.
        QFontDialog dialog(toQFont(initial), parent);
        // The non-native dialog is made of Qt widgets, which findChild needs to reach its button
        // box.
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        QColor color = toQColor(initial);
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            QPushButton* colorButton =
                buttons->addButton(QStringLiteral("色(&C)..."), QDialogButtonBox::ActionRole);
            // The lambda keeps references to the dialog and the colour; both outlive it, since the
            // dialog runs modally within this function.
            QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&dialog, &color] {
                const QColor chosen = QColorDialog::getColor(color, &dialog);
                if (chosen.isValid())
                    color = chosen;
            });
        }
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // The colour is the one last chosen, or the initial one if the colour button was never
        // used or was cancelled.
        return toPrintFont(dialog.selectedFont(), color);
    }
    QString openFileName(QWidget* parent, const QString& title, const QString& startPath,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, startPath, filter);
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& startPath,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, title, startPath, filter);
    }
};

class ProcessLauncher final : public Launcher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class SystemClock final : public Clock {
public:
    explicit SystemClock(QDate fixed) : m_fixed(fixed) {}
    // An invalid fixed date means the real current date, read on each call.
    QDate today() const override { return m_fixed.isValid() ? m_fixed : QDate::currentDate(); }

private:
    QDate m_fixed;
};

class MersenneRandom final : public Random {
public:
    MersenneRandom() {
        // The two clock counts are XORed and cut to 32 bits for the seed.
        seed(static_cast<quint32>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                  std::chrono::system_clock::now().time_since_epoch().count()));
    }
    double next() override { return m_dist(m_engine); }
    void seed(quint32 s) override { m_engine.seed(s); }

private:
    std::mt19937 m_engine;
    // Draws values in [0, 1).
    std::uniform_real_distribution<double> m_dist{0.0, 1.0};
};

} // namespace

namespace {
// For runs with nobody at the screen (screenshots, command-line jobs): the box is written to
// standard error and answered with the button a box offers first, as Enter would.
class ConsoleMessageBox final : public MessageBox {
public:
    MsgAnswer ask(QWidget*, const QString& title, const QString& text, MsgIcon,
                  MsgButtons buttons) override {
        // Newlines become spaces, so each box takes one line on standard error.
        std::fprintf(stderr, "%s: %s\n", qPrintable(title),
                     qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stderr);
        return defaultAnswer(buttons);
    }
};
} // namespace

// Each set gets its first button, except YesNoDefaultNo, which gets its default No, and
// CancelTryContinue, which gets Cancel.
MsgAnswer defaultAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::YesNoDefaultNo:
        return MsgAnswer::No;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    case MsgButtons::CancelTryContinue:
        return MsgAnswer::Cancel;
    }
    return MsgAnswer::Ok;
}

// The clock receives today as given, so an invalid date leaves it following the real date; every
// other service is built fresh for each call.
Services Services::real(QDate today, Boxes boxes) {
    Services s;
    if (boxes == Boxes::Console)
        s.messageBox = std::make_shared<ConsoleMessageBox>();
    else
        s.messageBox = std::make_shared<QtMessageBox>();
    s.printing = std::make_shared<QtPrinting>();
    s.dialogs = std::make_shared<QtDialogs>();
    s.launcher = std::make_shared<ProcessLauncher>();
    s.clock = std::make_shared<SystemClock>(today);
    s.random = std::make_shared<MersenneRandom>();
    s.notifier = std::make_shared<DesktopNotifier>();
    return s;
}

} // namespace kazuna
