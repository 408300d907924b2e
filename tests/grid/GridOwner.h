// What the grid input tests share: a window that owns a grid and writes down every
// notification and command the grid sends it, and keys held down for the test's thread.
#pragma once

#include "grid/GridCtrl.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CGridOwner : public CWnd {
public:
    static constexpr UINT kGridId = 1165;
    static constexpr int kRowHeight = 20;
    static constexpr int kColWidth = 60;

    // A 400 x 300 child of the test host holding a list-mode grid of one header row,
    // dataRows read-only rows and cols columns.
    explicit CGridOwner(int dataRows = 5, int cols = 3);
    ~CGridOwner() override;

    // The centre of a cell in the grid's client area.
    static CPoint Centre(int row, int col) { return CPoint(col * kColWidth + kColWidth / 2, row * kRowHeight + kRowHeight / 2); }
    void Press(CPoint point, UINT keys = 0);
    void Release(CPoint point, UINT keys = 0);
    void Click(CPoint point, UINT keys = 0);
    void DoubleClick(CPoint point);
    void RightClick(CPoint point);
    void Move(CPoint point, UINT keys = 0);
    void Key(UINT key);

    // The record so far, one entry per message: "CLICK 2,1", "COMMAND"... after the
    // queued messages are handled.
    std::string Record();
    // Handles what is queued, then forgets the record.
    void Forget();
    std::vector<int> SelectedRows() const;

    // Answers to the edit notifications (negative refuses).
    LRESULT answerBeginEdit = 0;
    LRESULT answerEndEdit = 0;
    // Called for every notification as it arrives.
    std::function<void(int code, int row, int col)> onNotify;

    CGridCtrl grid;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<std::string> m_events;
};

// Holds keys down in the thread's keyboard state while it lives (GetKeyState reads it).
class CHeldKeys {
public:
    explicit CHeldKeys(std::initializer_list<int> keys);
    ~CHeldKeys();
    CHeldKeys(const CHeldKeys&) = delete;
    CHeldKeys& operator=(const CHeldKeys&) = delete;

private:
    BYTE m_saved[256];
};
