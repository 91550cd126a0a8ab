#pragma once

#include <QString>

namespace kazuna {

class SettingsStore;

// How the printouts tell the reader where to reach the maker.
struct MakerContact {
    QString homePage;
    QString email;
    QString author;
};

// The home page as set in the options (the built-in one while none is set), with the maker's
// e-mail address and name.
MakerContact makerContact(const SettingsStore& settings);

} // namespace kazuna
