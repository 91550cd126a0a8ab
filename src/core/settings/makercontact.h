#pragma once

#include <QString>
#include <QStringList>

namespace kazuna {

class SettingsStore;

// How the printouts tell the reader where to reach the maker. Only real addresses are printed:
// an empty one is left out.
struct MakerContact {
    QString homePage;
    QString email;
    QString author;

    // "URL    : …" and "E-Mail : …" for the addresses there are, each after `prefix`.
    QStringList addressLines(const QString& prefix) const;
    // The address lines, or while there is none the program's name and version, so that a sheet
    // still says where it came from.
    QStringList lines(const QString& prefix) const;
};

// "Kazuna 1.0.0".
QString programNameAndVersion();

// The home page as set in the options (none while none is set), with the maker's name. The
// program has no e-mail address.
MakerContact makerContact(const SettingsStore& settings);

} // namespace kazuna
