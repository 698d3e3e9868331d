/*
 * Keeps the audio list's rows, each owned through a unique_ptr and paired with its check state,
 * and enforces unique names and one row per source. Admit decides whether a row may join and gives
 * a repeated name a numbered suffix; Append stores the row, and Add does both. Take and Insert
 * move rows out of the list and back in. RefitNames stores names again after the code page changes
 * and reuses the suffix rule so they stay unique. Lookups scan the list linearly and return -1
 * when nothing matches.
 */
#include "palm/AudioList.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <unordered_set>

#include "audio/LegacyCodePage.h"
#include "palm/SameFile.h"

namespace tonaro {

// The pointer is only borrowed; the list keeps ownership.
CAudioRow* CAudioList::Row(int index) const {
    return Holds(index) ? entries_[size_t(index)].row.get() : nullptr;
}

bool CAudioList::IsChecked(int index) const {
    return Holds(index) && entries_[size_t(index)].checked;
}

bool CAudioList::SetChecked(int index, bool checked) {
    // Out of range or already in that state both return false, so a caller can tell whether
    // anything changed.
    if (!Holds(index) || entries_[size_t(index)].checked == checked) return false;
    entries_[size_t(index)].checked = checked;
    return true;
}

namespace {

// `name` cut to make room for the first of "-001" to "-999" that no name in `taken` has.
std::optional<std::string> FreeSuffixedName(const std::string& name, const std::unordered_set<std::string>& taken) {
    // The base is cut to 27 bytes in the current code page, so that base plus a four-byte suffix
    // stays within the 31-byte name. A short name is not padded: "Morning" becomes "Morning-001".
    const std::string base = CutToLegacyBytes(name, CAudioList::kSuffixedNameBytes, CurrentLegacyCodePage());
    for (int suffix = 1; suffix <= CAudioList::kMaxNameSuffix; ++suffix) {
        char number[16];  // room for any int, which the compiler cannot rule out
        // "%03d" pads to three digits, so every suffix from 1 to 999 is four bytes with its dash.
        std::snprintf(number, sizeof number, "-%03d", suffix);
        std::string candidate = base + number;
        // The lowest free suffix wins; nullopt only when all 999 are taken.
        if (!taken.contains(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

ListAddResult CAudioList::Admit(CAudioRow& row) const {
    // A duplicate source is refused before any renaming, so a refused row keeps its name.
    if (FindSource(row.SourcePath(), row.SourceRecord()) >= 0) return ListAddResult::kAlreadyListed;
    const std::string name = row.GetName();
    // A free name is kept exactly as it is.
    if (FindName(name) < 0) return ListAddResult::kAdded;
    // One look at every name, not one per suffix: a batch of one name stays linear per file.
    std::unordered_set<std::string> taken;
    // The row under admission is not in the list yet, so only the listed names are collected.
    for (const Entry& entry : entries_) taken.insert(entry.row->GetName());
    const std::optional<std::string> free = FreeSuffixedName(name, taken);
    if (!free) return ListAddResult::kNoFreeName;
    // Admit is const on the list but renames the row it was offered.
    row.SetName(*free);
    return ListAddResult::kAdded;
}

void CAudioList::Append(std::unique_ptr<CAudioRow> row) {
    entries_.push_back({std::move(row), true});
}

ListAddResult CAudioList::Add(std::unique_ptr<CAudioRow>& row) {
    // A null row reports kAlreadyListed; on any result other than kAdded the unique_ptr is not
    // moved, so the caller still holds the row.
    if (!row) return ListAddResult::kAlreadyListed;
    const ListAddResult result = Admit(*row);
    if (result == ListAddResult::kAdded) Append(std::move(row));
    return result;
}

void CAudioList::Remove(int index) {
    if (Holds(index)) entries_.erase(entries_.begin() + index);
}

std::string CAudioList::FitName(std::string_view typed) {
    return CutToLegacyBytes(typed, kNameBytes, CurrentLegacyCodePage());
}

std::vector<std::unique_ptr<CAudioRow>> CAudioList::Take(int index, int count) {
    std::vector<std::unique_ptr<CAudioRow>> rows;
    // An invalid range returns nothing and leaves the list as it was.
    if (index < 0 || count <= 0 || index + count > Count()) return rows;
    const auto first = entries_.begin() + index;
    rows.reserve(size_t(count));
    // The pointers are moved out first, and then the emptied entries are erased in one step.
    for (auto entry = first; entry != first + count; ++entry) rows.push_back(std::move(entry->row));
    entries_.erase(first, first + count);
    return rows;
}

void CAudioList::Insert(int index, std::unique_ptr<CAudioRow> row, bool checked) {
    if (!row) return;
    // A negative index inserts at the front, and any index past the end appends.
    const int at = std::clamp(index, 0, Count());
    // Checked before the move, because row is null afterwards.
    const bool stale = row->Item() && !row->Item()->NameFitsCodePage();
    entries_.insert(entries_.begin() + at, {std::move(row), checked});
    // A row taken out before the user chose another code page shows what is written too.
    if (stale) RefitNames();
}

ListRenameResult CAudioList::Rename(int index, std::string_view typed, const std::string& before) {
    CAudioRow* row = Row(index);
    const std::string fitted = FitName(typed);
    // Compared as stored, so that a name the code page turns into another row's is refused.
    const std::string name = StoredText(fitted, CurrentLegacyCodePage());
    // A null row also reports kUnchanged.
    if (!row || name == before) return ListRenameResult::kUnchanged;
    if (name.empty()) {
        row->SetName(before);
        return ListRenameResult::kRestored;
    }
    // Passing index as the exception keeps the row's own current name from counting as taken.
    if (FindName(name, index) >= 0) return ListRenameResult::kTaken;
    // The row gets the typed text as FitName cut it, not its stored form, which RefitNames can
    // derive again later.
    row->SetName(fitted);
    return ListRenameResult::kRenamed;
}

std::vector<int> CAudioList::RefitNames() {
    // The names stored for this code page stand; the others are stored again in list order.
    std::vector<int> stale;
    std::unordered_set<std::string> taken;
    // First pass: names already stored for this code page are reserved, so only stale rows can be
    // the ones that take suffixes.
    for (int i = 0; i < Count(); ++i) {
        const CAudioItem* item = entries_[size_t(i)].row->Item();
        if (item && !item->NameFitsCodePage())
            stale.push_back(i);
        else
            taken.insert(entries_[size_t(i)].row->GetName());
    }
    std::vector<int> changed;
    for (const int i : stale) {
        CAudioItem* item = entries_[size_t(i)].row->Item();
        const std::string before = item->GetName();
        item->RefitName();
        // A list of 999 rows of one name already is beyond what Admit lets in.
        if (taken.contains(item->GetName()))
            if (const auto free = FreeSuffixedName(item->GetName(), taken)) item->StoreName(*free);
        // Reserved at once, so later stale rows cannot take the same name.
        taken.insert(item->GetName());
        if (item->GetName() != before) changed.push_back(i);
    }
    return changed;
}

std::vector<int> CAudioList::Sort(const Compare& compare, bool descending) {
    std::vector<int> order(entries_.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted rather than entries. Descending only flips the test, so rows that compare
    // equal keep their former order in either direction.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int sign = compare(*entries_[size_t(a)].row, *entries_[size_t(b)].row);
        return descending ? sign > 0 : sign < 0;
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries_.size());
    std::vector<int> newPosition(entries_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // Maps each old index to its new one. For example, order [2, 0, 1] gives newPosition [1,
        // 2, 0].
        newPosition[size_t(order[i])] = int(i);
        sorted.push_back(std::move(entries_[size_t(order[i])]));
    }
    entries_ = std::move(sorted);
    return newPosition;
}

uint64_t CAudioList::CheckedTotal() const {
    // Summed in 64 bits, so many 32-bit sizes cannot overflow.
    uint64_t total = 0;
    for (const Entry& entry : entries_)
        if (entry.checked) total += entry.row->ConvertedSize();
    return total;
}

int CAudioList::FindName(std::string_view name, int except) const {
    for (int i = 0; i < Count(); ++i)
        if (i != except && entries_[size_t(i)].row->GetName() == name) return i;
    return -1;
}

int CAudioList::IndexOf(const CAudioRow* row) const {
    for (int i = 0; i < Count(); ++i)
        if (entries_[size_t(i)].row.get() == row) return i;
    return -1;
}

int CAudioList::FindPath(const std::string& path) const {
    // IsSameFile is used rather than string equality. The record is ignored, so any row taken from
    // that file matches.
    for (int i = 0; i < Count(); ++i)
        if (IsSameFile(entries_[size_t(i)].row->SourcePath(), path)) return i;
    return -1;
}

int CAudioList::FindSource(const std::string& path, std::optional<uint32_t> record) const {
    for (int i = 0; i < Count(); ++i) {
        const CAudioRow& row = *entries_[size_t(i)].row;
        // The record must match exactly, so a nullopt record matches only rows loaded from the
        // file itself, never its database records.
        if (row.SourceRecord() == record && IsSameFile(row.SourcePath(), path)) return i;
    }
    return -1;
}

std::vector<InstallListEntry> CAudioList::InstallEntries() const {
    std::vector<InstallListEntry> list;
    list.reserve(entries_.size());
    // Raw pointers: the list keeps ownership of every row.
    for (const Entry& entry : entries_) list.push_back({entry.row.get(), entry.checked});
    return list;
}

std::string ClockText(uint32_t seconds) {
    char text[8];
    // The minutes are taken modulo 60, so "mm:ss" is always five characters and fits the
    // eight-byte buffer. For example, 3725 s gives "02:05".
    std::snprintf(text, sizeof text, "%02u:%02u", unsigned(seconds / 60 % 60), unsigned(seconds % 60));
    return text;
}

const char* ClassName(AudioClass audioClass) {
    // Every class other than Smf, None included, is shown as "WAVE".
    return audioClass == AudioClass::Smf ? "SMF" : "WAVE";
}

}  // namespace tonaro
