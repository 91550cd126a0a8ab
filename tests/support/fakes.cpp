/*
 * Implements the test doubles for the program's services: each records what it is asked in public
 * members and answers with a value the test set beforehand, without opening a window, printer or
 * process. FakeMessageBox checks each box's text against scripted expectations in the order
 * expect() added them; a matching expectation is used up, and a box that matches none gets a
 * declining answer and is recorded as unexpected. Fakes::services hands these same fake objects to
 * the program, so after a run the test reads what was shown, printed or launched from the objects
 * it holds.
 */
#include "fakes.h"

namespace kazuna::test {

namespace {
// Chooses the answer that declines or changes nothing: Ok when Ok is the only button, No for
// either yes/no box, Abort for abort/retry/ignore, and Cancel for any other button set.
MsgAnswer harmlessAnswer(MsgButtons buttons) {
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
} // namespace

MsgAnswer FakeMessageBox::ask(QWidget*, const QString& title, const QString& text, MsgIcon icon,
                              MsgButtons buttons) {
    // The earliest added expectation whose fragment occurs in the text wins, so two expectations
    // for similar texts are used in the order they were added.
    for (auto it = m_expectations.begin(); it != m_expectations.end(); ++it) {
        if (text.contains(it->text)) {
            // The answer and the callback are copied out before erase, since erase invalidates the
            // iterator.
            const MsgAnswer answer = it->answer;
            const std::function<void()> whileShown = it->whileShown;
            m_expectations.erase(it);
            shown.append({title, text, icon, buttons, answer, true});
            // The callback runs after the box is recorded and its expectation removed, so a box
            // that the callback itself causes is matched against the remaining expectations only.
            if (whileShown)
                whileShown();
            return answer;
        }
    }
    // No expectation matched, so the box is answered with the declining answer and flagged as not
    // expected.
    const MsgAnswer answer = harmlessAnswer(buttons);
    shown.append({title, text, icon, buttons, answer, false});
    return answer;
}

void FakeMessageBox::expect(const QString& textContains, MsgAnswer answer,
                            std::function<void()> whileShown) {
    m_expectations.push_back({textContains, answer, std::move(whileShown)});
}

QStringList FakeMessageBox::unexpected() const {
    QStringList list;
    for (const ShownBox& b : shown)
        if (!b.expected)
            list.append(b.text);
    return list;
}

QStringList FakeMessageBox::unused() const {
    QStringList list;
    for (const Expectation& e : m_expectations)
        list.append(e.text);
    return list;
}

void FakeMessageBox::clear() {
    shown.clear();
    m_expectations.clear();
}

std::optional<int> FakePrinting::chooseCopies(QWidget*) {
    // Counts every dialog, including one the test cancels by leaving copiesAnswer empty.
    ++dialogsShown;
    return copiesAnswer;
}

bool FakePrinting::print(const PrintDocument& document) {
    // A failed print adds nothing to jobs.
    if (failPrint)
        return false;
    jobs.append(document);
    return true;
}

std::optional<PrintFont> FakeDialogs::chooseFont(QWidget*, const PrintFont& initial) {
    ++fontDialogs;
    lastInitialFont = initial;
    return fontAnswer;
}

QString FakeDialogs::openFileName(QWidget*, const QString& title, const QString& startPath,
                                  const QString& filter) {
    fileCalls.append({title, startPath, filter});
    return fileAnswer;
}

QString FakeDialogs::saveFileName(QWidget*, const QString& title, const QString& startPath,
                                  const QString& filter) {
    saveCalls.append({title, startPath, filter});
    return saveAnswer;
}

bool FakeLauncher::startDetached(const QString& program, const QStringList& arguments) {
    calls.append({program, arguments});
    return succeed;
}

bool FakeLauncher::openUrl(const QUrl& url) {
    opened.append(url);
    return succeed;
}

// Takes values from the front of the script until it is empty, then keeps returning the last one
// taken: with {0.2, 0.7} the calls return 0.2, 0.7, 0.7 and so on.
double FakeRandom::next() {
    if (!values.empty()) {
        m_last = values.front();
        values.pop_front();
    }
    return m_last;
}

Services Fakes::services() const {
    Services s;
    s.messageBox = messageBox;
    s.printing = printing;
    s.dialogs = dialogs;
    s.launcher = launcher;
    s.clock = clock;
    s.random = random;
    s.notifier = notifier;
    return s;
}

} // namespace kazuna::test
