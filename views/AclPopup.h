// The pop-up exceptions list: a top-level window that lists the sites whose pages may
// open pop-up windows, adds them through the editor and deletes them, and switches
// pop-up filtering and its default answer. It is also where every pop-up request of the
// pop-up memory is decided: the pop-up monitor sends each one here and waits.
#pragma once

#include "AclListDlg.h"
#include "ViewContext.h"
#include "../engine/AclPopupFile.h"
#include "../engine/PacketMonitor.h"

#include <functional>

class CAclPopup : public CAclListDlg {
public:
    // context: the skin, the rule header (work mode), the main window and the sound folder.
    CAclPopup(const ViewContext& context, CAclPopupFile* store);

    // Creates the window hidden; it stays until it is deleted.
    BOOL Create();

    // Appends the exception's row unless a row shows its URL already; true when added.
    bool AddRow(const PopupAclRecord& record);

    // Decides the request in slot index of the pop-up memory: its answer, then its state 0.
    void OnPopupRequest(LPARAM index);

    // The pop-up memory; PacketMonitor's unless set.
    std::function<PopupMemory*()> popupMemory;

    // Told of each switch of pop-up filtering made in this window (1 on, 0 off), so that
    // the other places that show the switch follow.
    std::function<void(bool on)> OnFilteringSwitched;
    // Shows a switch of pop-up filtering made elsewhere; stores nothing.
    void ShowFilteringSwitch(bool on) { ShowFiltering(on); }

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    const AclListFace& Face() const override;
    const AclListImages& Images() const override;
    void LoadSettings() override;
    void OnAdd() override;
    void OnDelete() override;
    void OnDontFilter() override;
    void OnFilter() override;
    void OnDefaultChanged() override;
    void OnGridDblClick(int row) override { m_selectedRow = row; }

    // Runs the editor, which stores a new exception into record; false when it ended
    // with IDCANCEL.
    virtual bool RunEditor(PopupAclRecord& record);

private:
    void FillGrid();
    void SetFiltering(DWORD on);
    void ShowStoppedAlert(const PopupRequestSlot& slot, const CString& programPath);
    PopupMemory* Memory() const { return popupMemory ? popupMemory() : GetPopupMemory(); }

    ViewContext m_context;
    CAclPopupFile* m_store;
};
