#pragma once

#include "gui/shell/formnames.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kazuna {

class ProgramContext;
class Windows;

// The options window: the browser program the web commands start, the two web addresses, and
// where and when new results are fetched.
// Everything is read from the settings when the window loads and written only by OK.
class OptionsDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::Options;

    explicit OptionsDialog(ProgramContext& program);
    void load();

    // Makes the two address boxes read-only (they are changed only after "変　更").
    void lockAddresses();

private:
    QTabWidget* SSTab1;
    QGroupBox* Frame1;
    QLineEdit* Text1;
    QPushButton* ComWeb;
    QGroupBox* Frame2;
    QLabel* Label1;
    QLineEdit* Text2;
    QLabel* Label2;
    QLineEdit* Text3;
    QPushButton* Command3;
    QPushButton* ComRst;
    QPushButton* ComOK;
    QPushButton* ComCancel;

    void chooseBrowser();
    void unlockAddresses();
    void restoreDefaultAddresses();
    void saveAndClose();
    void setAddressesEditable(bool editable);

    // The file name of the browser last chosen with "..." in this run of the program; it outlives
    // the window, so it is kept with the registry.
    QString browserFileName() const;
    void setBrowserFileName(const QString& name);

    ProgramContext& m_program;
    Windows& m_windows;
    QLineEdit* m_resultsUrl = nullptr;
    QCheckBox* m_checkAtStart = nullptr;
};

} // namespace kazuna
