#pragma once

#include "core/common/recordfile.h"
#include "core/common/safesave.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace kazuna {

class CardStore;
struct PurchaseCard;

inline const QString WinFileName = QStringLiteral("Wins.txt");

// What the program knows about one winning card in one draw beyond the check's result: that
// the player was told of it, whether the player has seen it in the window, and when it was
// collected. A card is named by its key (see cardKeys), so deleting another card or reordering
// the cards file leaves the marks where they belong.
struct WinMark {
    int draw = 0;
    QString card;
    bool seen = false;
    QDate claimed; // invalid until the prize was collected

    bool operator==(const WinMark&) const = default;
};

// A key for every stored card 1..cardCount() (index 0 unused): a hash of what the player
// entered, everything but the card's position. Identical cards are told apart by their order
// ("…-2" for the second).
std::vector<QString> cardKeys(const CardStore& cards);

// The program's own file of win marks, one line per winning card and draw:
//   draw,card key,seen (0 or 1),date collected (yyyy/MM/dd, or empty)
// A file that cannot be read completely is kept as it is: its marks cannot change until it
// is mended, and it is never written over.
class WinRecords {
public:
    void setPath(const QString& path) { m_path = path; }
    const QString& path() const { return m_path; }

    struct Load {
        ReadStatus status = ReadStatus::Missing;
        int line = 0; // the damaged line
    };
    Load load();
    // The marks as a file's text would give them; `line` names the first damaged line.
    static Load parse(QStringView text, std::vector<WinMark>* marks);
    bool kept() const { return m_kept; }

    const std::vector<WinMark>& marks() const { return m_marks; }
    const WinMark* find(int draw, const QString& card) const;
    bool told(int draw, const QString& card) const { return find(draw, card) != nullptr; }
    // Marks a win as told; false when it was told before.
    bool addTold(int draw, const QString& card, bool seen);
    // Sets or clears (an invalid date) the date a win was collected; a win not told before is
    // added, seen.
    void setClaimed(int draw, const QString& card, QDate date);
    // Every win becomes seen; false when none was unseen.
    bool markAllSeen();
    int unseenCount() const;

    QByteArray text() const;
    // The marks differ from the file as last read or saved.
    bool changed() const { return m_changed; }
    const FileStamp& stamp() const { return m_stamp; }
    void setSaved(const FileStamp& stamp);

private:
    WinMark* findMark(int draw, const QString& card);
    void add(const WinMark& mark);
    void reindex();

    QString m_path;
    std::vector<WinMark> m_marks;
    // Where each (draw, card) stands in m_marks: the check of every card looks up thousands.
    QHash<std::pair<int, QString>, std::size_t> m_index;
    FileStamp m_stamp;
    bool m_kept = false;
    bool m_changed = false;
};

} // namespace kazuna
