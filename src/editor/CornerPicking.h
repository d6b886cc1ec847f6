#pragma once
// The status-row prompts of the block copy and the window selection, and the picking of
// a rectangle by two opposite corners that both of them begin with.
#include <string_view>

#include "editor/EditorState.h"

namespace orbelune {

inline constexpr std::string_view TopLeftPrompt = "Entrez le coin haut gauche svp ...      ";
inline constexpr std::string_view BottomRightPrompt = "Entrez le coin bas droit svp ...      ";
inline constexpr std::string_view DestinationPrompt = "Entrez le coin de reception svp ...      ";
static_assert(TopLeftPrompt.size() == 40 && BottomRightPrompt.size() == 38 &&
              DestinationPrompt.size() == 41);

// Black text on white from the first column of the status row; the page is not written.
void ShowPrompt(std::string_view text);

// The rectangle the user pointed at, normalised so that left <= right and top <= bottom.
// `chosen` is false when either corner was left with Esc.
struct PickedRectangle {
    bool chosen = false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Prompts for the first corner starting at the editor's cursor, marks it while the second
// one is picked, then takes the mark away, repaints around it and redraws the window frame.
PickedRectangle PickRectangle(const EditorStateRecord& state);

}  // namespace orbelune
