#pragma once

#include "gui/shell/formnames.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace kazuna {

class ProgramContext;

// Short hints for new players, one at a time, from "tipofday.txt" in the program's own folder.
class TipDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String FormName = forms::Tip;

    explicit TipDialog(ProgramContext& program);
    void load();

    // Reads the tips of the file at `path` and shows the first; false when there is no file.
    bool loadTips(const QString& path);
    void showCurrentTip();

    static inline const QString FileName = QStringLiteral("tipofday.txt");

private:
    void nextTip();

    QFrame* Picture1;
    QLabel* Label1;
    QLabel* lblTipText;
    QCheckBox* chkLoadTipsAtStartup;
    QPushButton* cmdNextTip;
    QPushButton* cmdOK;

    ProgramContext& m_program;
    QStringList m_tips;
    int m_currentTip = 0; // 1-based; 0 before the first tip is shown
};

} // namespace kazuna
