/*
 * Qt implementations of the program's outside services: message boxes, printing, font and file
 * dialogs, starting programs, the date and random numbers. Services::real puts one of each behind
 * a shared pointer. QtPrinting keeps a single QPrinter, so the printer and settings chosen in
 * chooseCopies are the ones print() later uses.
 */
#include "services.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

#include <chrono>
#include <random>

namespace kazuna {

QFont PrintFont::toFont() const {
    QFont f(family);
    // A size of zero or less falls back to 10.5 points. The colour is not part of a QFont and
    // travels in PrintFont only.
    f.setPointSizeF(pointSize > 0 ? pointSize : 10.5);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeout);
    return f;
}

PrintFont PrintFont::fromFont(const QFont& font, const QColor& color) {
    PrintFont p;
    p.family = font.family();
    // Qt reports -1 here for a font sized in pixels, which takes the 10.5-point default.
    p.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 10.5;
    p.bold = font.bold();
    p.italic = font.italic();
    p.underline = font.underline();
    p.strikeout = font.strikeOut();
    p.color = color;
    return p;
}

namespace {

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
            // Only Cancel is a standard button here; "try again" and "continue" are added as
            // custom buttons below.
            set = QMessageBox::Cancel;
            break;
        }
        box.setStandardButtons(set);
        QAbstractButton* tryAgain = nullptr;
        QAbstractButton* continueButton = nullptr;
        if (buttons == MsgButtons::CancelTryContinue) {
            tryAgain = box.addButton(QStringLiteral("再試行(&T)"), QMessageBox::AcceptRole);
            continueButton = box.addButton(QStringLiteral("続行(&C)"), QMessageBox::AcceptRole);
        }
        // For a standard button exec returns its StandardButton value. For a custom button it does
        // not, which is why the clicked button is compared first.
        const int result = box.exec();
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
        // This branch also covers Cancel itself. OkCancel, YesNoCancel, RetryCancel and
        // CancelTryContinue all answer Cancel.
        default:
            // Escape or the close box: the harmless answer of each button set.
            switch (buttons) {
            case MsgButtons::Ok:
                return MsgAnswer::Ok;
            case MsgButtons::YesNo:
                return MsgAnswer::No;
            case MsgButtons::AbortRetryIgnore:
                return MsgAnswer::Abort;
            default:
                return MsgAnswer::Cancel;
            }
        }
    }
};

class QtPrinting final : public Printing {
public:
    std::optional<int> chooseCopies(QWidget* parent) override {
        QPrintDialog dialog(&m_printer, parent);
        // The dialog offers printing to a file.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // We run one job per copy ourselves.
        const int copies = std::max(1, m_printer.copyCount());
        // With the count reset, the printer does not also repeat each job. Otherwise 3 copies
        // would come out as 9 pages per page.
        m_printer.setCopyCount(1);
        return copies;
    }

    bool print(const PrintDocument& document, int leftMarginMm) override {
        QPainter painter;
        if (!painter.begin(&m_printer))
            return false;
        // The printable area of the page, in device pixels.
        const QRectF page = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
        // Millimetres to device pixels: 20 mm at 1200 dpi gives 20 × 1200 / 25.4 ≈ 945.
        const double left = leftMarginMm * m_printer.resolution() / 25.4;
        double y = 0;
        PrintFont current;
        // The font is tied to the printer, so its metrics are measured at the printer's
        // resolution.
        painter.setFont(QFont(current.toFont(), &m_printer));
        painter.setPen(current.color);
        for (const PrintItem& item : document) {
            if (item.kind == PrintItem::SetFont) {
                current = item.font;
                painter.setFont(QFont(current.toFont(), &m_printer));
                painter.setPen(current.color);
                continue;
            }
            const QFontMetricsF metrics(painter.font(), &m_printer);
            // A new page starts only when the line will not fit and the page already holds
            // something, so a line taller than the page prints once instead of producing blank
            // pages.
            if (y + metrics.height() > page.height() && y > 0) {
                if (!m_printer.newPage())
                    return false;
                y = 0;
            }
            // The baseline sits one ascent below y, so the line's top is at y.
            painter.drawText(QPointF(left, y + metrics.ascent()), item.text);
            y += metrics.height();
        }
        return painter.end();
    }

private:
    QPrinter m_printer{QPrinter::HighResolution};
};

class QtDialogs final : public Dialogs {
public:
    std::optional<PrintFont> chooseFont(QWidget* parent, const PrintFont& initial) override {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial.toFont(), parent);
        if (!ok)
            return std::nullopt;
        // The dialog returns only a font; the colour is carried over unchanged from initial.
        return PrintFont::fromFont(font, initial.color);
    }
    QString openFileName(QWidget* parent, const QString& title, const QString& startPath,
                         const QString& filter) override {
        // An empty string when the dialog is cancelled.
        return QFileDialog::getOpenFileName(parent, title, startPath, filter);
    }
};

class ProcessLauncher final : public Launcher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

class SystemClock final : public Clock {
public:
    explicit SystemClock(QDate fixed) : m_fixed(fixed) {}
    // The default, invalid date means no pinned date, and the system date is used.
    QDate today() const override { return m_fixed.isValid() ? m_fixed : QDate::currentDate(); }

private:
    QDate m_fixed;
};

class MersenneRandom final : public Random {
public:
    MersenneRandom() {
        // Mixing two clocks makes each run's sequence differ; the mix is truncated to 32 bits for
        // the seed.
        seed(static_cast<quint32>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                  std::chrono::system_clock::now().time_since_epoch().count()));
    }
    // Uniform over [0, 1), as the interface states.
    double next() override { return m_dist(m_engine); }
    void seed(quint32 s) override { m_engine.seed(s); }

private:
    std::mt19937 m_engine;
    std::uniform_real_distribution<double> m_dist{0.0, 1.0};
};

} // namespace

Services Services::real(QDate today) {
    Services s;
    s.messageBox = std::make_shared<QtMessageBox>();
    s.printing = std::make_shared<QtPrinting>();
    s.dialogs = std::make_shared<QtDialogs>();
    s.launcher = std::make_shared<ProcessLauncher>();
    // A valid today pins the clock; the default, invalid date follows the system date.
    s.clock = std::make_shared<SystemClock>(today);
    s.random = std::make_shared<MersenneRandom>();
    return s;
}

} // namespace kazuna
