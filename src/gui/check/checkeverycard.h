#pragma once

class QWidget;

namespace kazuna {

class ProgramContext;

// 「全データ照合」: checks every card against the draws it covers, stores the results and shows
// one summary. The purchase ledger's button and the main menu run it alike, with or without any
// window open.
void checkEveryCard(ProgramContext& program, QWidget* parent);

} // namespace kazuna
