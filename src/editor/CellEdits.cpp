#include "editor/EditKeys.h"
#include "editor/Tools.h"

// End, Ins, Del and the row insert and delete, all confined to the editing window. A moved
// cell takes every field of its source except the background, which belongs to the position.
namespace orbelune {

namespace {
constexpr std::uint8_t InsertedRowForeground = Colour::Black;

void MoveCell(PageCell& target, const PageCell& source) {
    const std::uint8_t background = target.background;
    target = source;
    target.background = background;
}

void ClearRow(const EditorStateRecord& state, int row, int fromColumn, std::uint8_t foreground) {
    for (int column = fromColumn; column <= state.windowRight; ++column)
        ClearCell(PageGrid[column][row], foreground);
}

// The cursor row and the row above it, where a large character of the row may reach.
void RepaintAroundCursorRow(const EditorStateRecord& state) {
    RepaintPageArea(state.windowLeft, state.cursorRow - 1, state.windowRight, state.cursorRow);
    DrawWindowFrame(state);
}
}  // namespace

void ClearCell(PageCell& cell, std::uint8_t foreground) {
    const std::uint8_t background = cell.background;
    cell = PageCell{};
    cell.code = EmptyCode;
    cell.foreground = foreground;
    cell.background = background;
}

void ClearToWindowEnd(EditorStateRecord& state) {
    ClearRow(state, state.cursorRow, state.cursorColumn, Colour::White);
    RepaintAroundCursorRow(state);
}

void InsertCell(EditorStateRecord& state) {
    const int row = state.cursorRow;
    for (int column = state.windowRight; column > state.cursorColumn; --column)
        MoveCell(PageGrid[column][row], PageGrid[column - 1][row]);
    ClearCell(PageGrid[state.cursorColumn][row], Colour::White);
    RepaintAroundCursorRow(state);
}

void DeleteCell(EditorStateRecord& state) {
    const int row = state.cursorRow;
    for (int column = state.cursorColumn; column < state.windowRight; ++column)
        MoveCell(PageGrid[column][row], PageGrid[column + 1][row]);
    ClearCell(PageGrid[state.windowRight][row], Colour::White);
    RepaintAroundCursorRow(state);
}

void InsertRow(EditorStateRecord& state) {
    for (int row = state.windowBottom; row > state.cursorRow; --row)
        for (int column = state.windowLeft; column <= state.windowRight; ++column)
            MoveCell(PageGrid[column][row], PageGrid[column][row - 1]);
    ClearRow(state, state.cursorRow, state.windowLeft, InsertedRowForeground);
    RepaintPageArea(state.windowLeft, state.cursorRow - 1, state.windowRight, state.windowBottom);
    DrawWindowFrame(state);
}

void DeleteRow(EditorStateRecord& state) {
    for (int row = state.cursorRow; row < state.windowBottom; ++row)
        for (int column = state.windowLeft; column <= state.windowRight; ++column)
            MoveCell(PageGrid[column][row], PageGrid[column][row + 1]);
    ClearRow(state, state.windowBottom, state.windowLeft, Colour::White);
    RepaintPageArea(state.windowLeft, state.cursorRow, state.windowRight, state.windowBottom);
    DrawWindowFrame(state);
}

}  // namespace orbelune
