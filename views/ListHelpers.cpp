#include "ListHelpers.h"

int FillComboBox(CComboBox* combo, const char* const* texts, int count) {
    // Counts the items once and deletes index 0 that many times, since the remaining items move up
    // after each deletion.
    for (int n = combo->GetCount(); n > 0; --n) combo->DeleteString(0);
    for (int i = 0; i < count; ++i) combo->AddString(texts[i]);
    return combo->GetCount();
}

void SetRowList(CGridCtrl* grid) {
    grid->SetListMode(TRUE);
    grid->SetHandleTabKey(FALSE);
}

BOOL SetGridColumns(CGridCtrl* grid, const char* const* titles, int count, const int* widths) {
    if (!grid->SetRowCount(1) || !grid->SetColumnCount(count)) return FALSE;
    for (int col = 0; col < count; ++col) {
        grid->SetItemText(0, col, titles[col]);
        grid->SetItemState(0, col, grid->GetItemState(0, col) | GVIS_READONLY);
        grid->SetColumnWidth(col, widths[col]);
    }
    // Last, so that the titles are in place when the row becomes the header.
    return grid->SetFixedRowCount(1);
}

const char* const kAccessTexts[3] = {"Pass", "Block", "Ask"};

namespace {

const char* const kProgramFilterTitles[] = {"Active", "Application", "Access Right", "Pass Lock"};
const int kProgramFilterWidths[] = {40, 150, 145, 55};
const char* const kSiteTitles[] = {"URL or IP", "Memo"};
const int kBannedSitesWidths[] = {220, 120};
const int kPopupExceptionWidths[] = {200, 200};
// The order must follow LogColumn, whose values are the column indexes used for row texts and for
// restoring widths.
const char* const kLogTitles[] = {"Remote Address / Port", "Local Application / Port", "Time", "Action",
                                  "Status", "Send/Receive", "Protocol"};
const int kLogWidths[] = {120, 125, 112, 40, 45, 80, 50};
const char* const kNetStateTitles[] = {"Remote Address / Port", "Local Application / Port", "Protocol", "Status",
                                       "Action"};
const int kNetStateWidths[] = {120, 125, 50, 45, 50};

// N is deduced from both arrays, so a title added without its width does not compile.
template <int N>
constexpr GridColumnSet Columns(const char* const (&titles)[N], const int (&widths)[N]) {
    return {titles, widths, N};
}

}  // namespace

const GridColumnSet kProgramFilterColumns = Columns(kProgramFilterTitles, kProgramFilterWidths);
const GridColumnSet kBannedSitesColumns = Columns(kSiteTitles, kBannedSitesWidths);
const GridColumnSet kPopupExceptionColumns = Columns(kSiteTitles, kPopupExceptionWidths);
const GridColumnSet kLogViewColumns = Columns(kLogTitles, kLogWidths);
const GridColumnSet kNetStateColumns = Columns(kNetStateTitles, kNetStateWidths);
