#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "palm/AudioRow.h"
#include "palm/InstallRun.h"

namespace tonaro {

// What became of a row offered to the list.
enum class ListAddResult {
    kAdded,
    kAlreadyListed,  // the list holds the row's file (or its database record) already
    kNoFreeName,     // the name and its suffixes -001 to -999 are taken
};

// What a rename did to the row.
enum class ListRenameResult {
    kUnchanged,  // the cut text is the name the edit began with
    kRestored,   // an empty text: the row keeps the name the edit began with
    kTaken,      // another row has that name; the row keeps its name
    kRenamed,
};

// The rows of the audio list in list order, each with its check state, and the rules both front
// ends share: every name unique and at most 31 bytes of the legacy code page, one row per file,
// the checked total. The list owns its rows.
class CAudioList {
public:
    // A three-way comparison of two rows for sorting: below 0, 0 or above 0.
    using Compare = std::function<int(const CAudioRow&, const CAudioRow&)>;

    static constexpr size_t kNameBytes = CAudioItem::kNameFieldBytes;
    // A repeated name is cut to this many bytes to make room for "-001" to "-999".
    static constexpr size_t kSuffixedNameBytes = 27;
    static constexpr int kMaxNameSuffix = 999;

    int Count() const { return int(entries_.size()); }
    // The row at `index`; null outside the list.
    CAudioRow* Row(int index) const;
    bool IsChecked(int index) const;
    // False when nothing changed.
    bool SetChecked(int index, bool checked);

    // Whether `row` may join the list; when so, gives it the first free one of its name and the
    // name cut to 27 bytes with "-001" to "-999". The row joins only through Append.
    ListAddResult Admit(CAudioRow& row) const;
    // Appends the row, checked, as it is.
    void Append(std::unique_ptr<CAudioRow> row);
    // Admit and Append; on failure the caller keeps the row.
    ListAddResult Add(std::unique_ptr<CAudioRow>& row);
    void Remove(int index);
    void Clear() { entries_.clear(); }
    // Takes `count` rows from `index` out of the list, in list order; the caller owns them then.
    std::vector<std::unique_ptr<CAudioRow>> Take(int index, int count);
    // Puts a row taken out before at `index` (the end when beyond), as it is but for a name stored
    // for another code page, which RefitNames stores again.
    void Insert(int index, std::unique_ptr<CAudioRow> row, bool checked);

    // The longest start of `typed` that a name may be: 31 bytes of the legacy code page, cut
    // between whole characters. The rename editor stops where this stops.
    static std::string FitName(std::string_view typed);
    // Renames the row at `index` to `typed` cut by FitName and stored as the code page keeps it;
    // `before` is the name the edit began with.
    ListRenameResult Rename(int index, std::string_view typed, const std::string& before);

    // Stores again every name stored for another code page than the one chosen now, so that each
    // row shows what will be written. In list order, a name that comes out as one another row
    // holds takes the first free suffix as Admit gives it; the names as given are kept, so choosing
    // the former code page again brings them back. Returns the rows whose names changed.
    std::vector<int> RefitNames();

    // Orders the rows by `compare`, stable; returns the new position of each former index.
    std::vector<int> Sort(const Compare& compare, bool descending);

    // The sum of the converted sizes of the checked rows.
    uint64_t CheckedTotal() const;
    // The index of the first row whose name is exactly `name`, other than `except`; -1 when none.
    int FindName(std::string_view name, int except = -1) const;
    // The index of `row` in the list; -1 when the list does not hold it.
    int IndexOf(const CAudioRow* row) const;
    // The index of the first row whose source is the file `path` names; -1 when none.
    int FindPath(const std::string& path) const;
    // The index of the row from record `record` of the file `path` names (none: the file itself).
    int FindSource(const std::string& path, std::optional<uint32_t> record) const;
    // Every row with its check state, in list order, as an installation run takes them.
    std::vector<InstallListEntry> InstallEntries() const;

private:
    struct Entry {
        std::unique_ptr<CAudioRow> row;
        bool checked;
    };
    bool Holds(int index) const { return index >= 0 && index < Count(); }

    std::vector<Entry> entries_;
};

// The class as the list shows it: "SMF" or "WAVE".
const char* ClassName(AudioClass audioClass);

// "mm:ss" of a time in whole seconds, as the list and the play time show it: minutes are counted
// modulo 60, so an hour-long song reads as its minutes past the hour.
std::string ClockText(uint32_t seconds);

}  // namespace tonaro
