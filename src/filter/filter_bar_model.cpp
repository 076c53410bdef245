/*
 * Models the filter bar: each list's fixed items, the dialog behind each item after the first, and
 * the selected item of each list. pick turns a choice into either an immediate FilterChange or a
 * DialogRequest. apply copies a change's list settings back into the selections. alignLists and
 * storedColumnWidths place the lists over the call grid's stored columns, using kCallColumns to
 * map grid columns to filter columns. List indices outside 0 to kFilterLists - 1 are ignored or
 * give empty results.
 */
#include "filter/filter_bar_model.h"

#include "filter/dialog_captions.h"

namespace velmora {
namespace {

constexpr const char* kAll = "Все...";
constexpr const char* kByRange = "По диапазону...";
constexpr const char* kByInterval = "По интервалу...";
constexpr const char* kNumberList = "Список номеров...";
constexpr const char* kList = "Список...";
constexpr const char* kMask = "Маска...";

bool validList(int list) { return list >= 0 && list < kFilterLists; }

/// The dialog behind each item after "Все...", per list.
std::vector<DialogRequest> dialogsOf(int list) {
    const auto range = DialogRequest{FilterDialogKind::Range, kRangeDialogCaption, list};
    const auto values = DialogRequest{FilterDialogKind::List, kListDialogCaption, list};
    switch (list) {
        case kDateColumn:
            return {{FilterDialogKind::Date, kDateDialogCaption, std::nullopt}};
        case kTimeColumn:
            return {{FilterDialogKind::Time, kTimeDialogCaption, list}};
        case kDlitColumn:
            return {{FilterDialogKind::Duration, kDurationDialogCaption, list}};
        case kInNumColumn:
        case kExtLineColumn:
        case kCostColumn:
            return {range, values};
        case kPhoneNumColumn:
            return {{FilterDialogKind::Mask, kMaskDialogCaption, list}, values};
        default:
            return {values};
    }
}

}  // namespace

const std::vector<std::string>& FilterBarModel::items(int list) {
    // Row k holds list k's items. The number of items after "Все..." must equal the number of
    // requests dialogsOf returns for k, because pick reads those requests by item - 1.
    static const std::array<std::vector<std::string>, kFilterLists> kItems = {{
        {kAll, kByRange},
        {kAll, kByRange},
        {kAll, kByInterval},
        {kAll, kByRange, kNumberList},
        {kAll, kByRange, kNumberList},
        {kAll, kMask, kList},
        {kAll, kNumberList},
        {kAll, kByRange, kList},
        {kAll, kList},
        {kAll, kList},
        {kAll, kList},
        {kAll, kList},
    }};
    static const std::vector<std::string> kNone;
    return validList(list) ? kItems[static_cast<std::size_t>(list)] : kNone;
}

// Returns the request's position plus one, since item 0 is "Все...". For example, the phone list's
// list dialog sits at position 1, so this gives item 2.
std::optional<int> FilterBarModel::listDialogItem(int list) {
    if (!validList(list)) return std::nullopt;
    const std::vector<DialogRequest> dialogs = dialogsOf(list);
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        if (dialogs[i].kind == FilterDialogKind::List) return static_cast<int>(i + 1);
    }
    return std::nullopt;
}

ListGeometry FilterBarModel::designGeometry(int list) {
    static constexpr std::array<ListGeometry, kFilterLists> kDesign = {{{15, 60},
                                                                        {75, 50},
                                                                        {125, 50},
                                                                        {176, 99},
                                                                        {275, 84},
                                                                        {363, 106},
                                                                        {470, 51},
                                                                        {524, 59},
                                                                        {587, 70},
                                                                        {660, 90},
                                                                        {754, 68},
                                                                        {824, 75}}};
    return validList(list) ? kDesign[static_cast<std::size_t>(list)] : ListGeometry{};
}

int FilterBarModel::selected(int list) const {
    return validList(list) ? m_selected[static_cast<std::size_t>(list)] : 0;
}

ListPick FilterBarModel::pick(int list, int item) {
    // An invalid list or item gives an empty pick and leaves the selection as it was.
    if (!validList(list) || item < 0 || item >= static_cast<int>(items(list).size())) return {};
    // The selection is stored before any dialog opens, so a Cancel has to reset it through apply
    // with listToAll.
    m_selected[static_cast<std::size_t>(list)] = item;
    ListPick pick;
    // "Все..." empties this column's entry, also empties Mask_Text on the phone list, and
    // reapplies the filter with a reopen and a count refresh.
    if (item == 0) {
        FilterChange all;
        all.entry = ColumnEntry{list, {}};
        all.clearMask = list == kPhoneNumColumn;
        all.filtering = TableFiltering::Apply;
        all.reopen = true;
        all.refreshCount = true;
        pick.change = std::move(all);
    } else {
        pick.dialog = dialogsOf(list)[static_cast<std::size_t>(item - 1)];
    }
    return pick;
}

FilterChange FilterBarModel::show() {
    m_shown = true;
    // Every list goes to item 0 so that the bar matches the state that clearAll empties.
    m_selected.fill(0);
    FilterChange change;
    change.clearAll = true;
    return change;
}

FilterChange FilterBarModel::hide() {
    m_shown = false;
    FilterChange change;
    change.filtering = TableFiltering::SwitchOff;
    return change;
}

void FilterBarModel::apply(const FilterChange& change) {
    // A listToAll value out of range is ignored. The two flags select item 1, which is what
    // dateRangeMode and maskInForce test.
    if (change.listToAll && validList(*change.listToAll)) {
        m_selected[static_cast<std::size_t>(*change.listToAll)] = 0;
    }
    if (change.dateListToRange) m_selected[kDateColumn] = 1;
    if (change.phoneListToMask) m_selected[kPhoneNumColumn] = 1;
}

std::array<ListGeometry, kFilterLists> alignLists(const std::array<int, kGridColumns>& widths,
                                                  ListOffsets offsets) {
    // The grid position of each list's stored column; the substituted ones have no list.
    static constexpr std::array<std::size_t, kFilterLists> kGridColumnOf = [] {
        // Evaluated at compile time: each grid column with a filterColumn records its grid index
        // under that filter column. If a filterColumn were out of range, at() would throw and the
        // initializer would not compile.
        std::array<std::size_t, kFilterLists> of{};
        for (std::size_t g = 0; g < kCallColumns.size(); ++g) {
            if (kCallColumns[g].filterColumn >= 0) {
                of.at(static_cast<std::size_t>(kCallColumns[g].filterColumn)) = g;
            }
        }
        return of;
    }();
    std::array<ListGeometry, kFilterLists> lists{};
    int before = 0;
    // before sums the widths of the earlier stored columns. With the default offsets and widths 60
    // and 50, list 0 gets left 14 and width 61, and list 1 gets left 14 + 1 + 60 = 75 and width
    // 51.
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const int width = widths[kGridColumnOf[k]];
        lists[k] = {offsets.firstLeft + offsets.perList * static_cast<int>(k) + before,
                    width + offsets.extraWidth};
        before += width;
    }
    return lists;
}

std::array<int, kGridColumns> storedColumnWidths(std::array<int, kGridColumns> shownWidths) {
    for (std::size_t s = 0; s < kCallColumns.size(); ++s) {
        // Only a shown column that names a column in substitutes passes on its width. For example,
        // a shown column of width 80 gives 80 to the column it names when that column reports 0; a
        // column that already has a nonzero width keeps it.
        if (kCallColumns[s].substitutes.empty() || shownWidths[s] == 0) continue;
        for (std::size_t g = 0; g < kCallColumns.size(); ++g) {
            if (kCallColumns[g].name == kCallColumns[s].substitutes && shownWidths[g] == 0) {
                shownWidths[g] = shownWidths[s];
            }
        }
    }
    return shownWidths;
}

}  // namespace velmora
