#pragma once

#include "core/print/printoptionsview.h"
#include "core/print/printout.h"
#include "gui/shell/formnames.h"

#include <QObject>
#include <QString>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace kazuna {

class ProgramContext;
class Windows;

// The print options window: target, range, margin and font of a printout of the draw history
// or of the purchase history, with a preview box in its lower part. The window opened from the
// draw results window prints through it, the one opened from the purchase card window through
// that; the hidden PrintCheck1 tells which.
class PrintOptionsDialog : public QWidget, public PrintOptionsView {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::PrintOptions;

    explicit PrintOptionsDialog(ProgramContext& program);
    ~PrintOptionsDialog() override;
    void load();

    // What the opener sets after showing the window (see PrintOptionsView).
    void configureFor(Source source) override;

    // Public fields the printouts read. The range, the font and the choices last made outlive the
    // window: they come back when it is opened again within the same run.
    qint64 rangeFirst = 0;
    qint64 rangeLast = 0;
    // When 1 at load, the from/to boxes are filled from rangeFirst and rangeLast.
    qint16 restoreRange = 0;
    QString fontName;
    QString fontSize;
    QString fontBold;
    QString fontItalic;
    QString fontUnderline;
    QString fontStrikeout;
    QString fontColour; // the colour as 0xRRGGBB in decimal
    int headingIndent = 5;
    QString marginText = QStringLiteral("5");

    // The choices as the printouts use them.
    PrintChoice choice() const;
    // Fills the preview box with a printout's preview text (CR LF line ends).
    void showPreview(const QString& text);

    // Checks the range; false (after saying why) when it is not usable.
    bool checkRange();
    void chooseRange(int index);
    void chooseTarget(int index);
    void printChosen();
    void openPreview();
    void refreshPreview();
    void followMargin();
    void chooseFont();
    void cancelDialog();

protected:
    void closeEvent(QCloseEvent* event) override;
    void remember();
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* Label8;
    QGroupBox* Option;
    QRadioButton* Option2[4];
    QGroupBox* Frame1;
    QRadioButton* Option1[3];
    QLabel* Label1[4];
    QLineEdit* Text1[2];
    QLabel* Label2;
    QScrollBar* HScroll1;
    QPushButton* Setup;
    QPushButton* OK;
    QPushButton* preview;
    QPushButton* cancel;
    QPlainTextEdit* Text2;
    QCheckBox* PrintCheck1;

    void enableRangeBoxes();
    void disableRangeBoxes();
    void arrangeControls();
    void applyPreviewFont();
    // The newest of the five draws the draw results window lists.
    int drawListEnd();

    ProgramContext& m_program;
    Windows& m_windows;
    int m_rangeChoice = 0;
    int m_targetChoice = 0;
    bool m_error = false;
};

// What the print options window keeps between its openings within one run; it lives as long as
// the window registry.
class PrintOptionMemory : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int rangeChoice = 0;
    int targetChoice = 0;
    qint64 rangeFirst = 0;
    qint64 rangeLast = 0;
    qint16 restoreRange = 0;
    QString fontName, fontSize, fontBold, fontItalic, fontUnderline, fontStrikeout, fontColour;
};

} // namespace kazuna
