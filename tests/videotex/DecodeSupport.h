#pragma once
// Helpers for the decoder's tests: a fresh page, a stream run through the decoder from
// memory, and checks of the cells it leaves.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "page/PageModel.h"

namespace orbelune::test {

// An empty page under a blank status row, the drawing state of a reset, nothing pending
// and no return position saved.
void FreshDecoder();

// Runs the bytes through DecodeStep from a memory source until all are consumed.
void Decode(std::string_view bytes);

// Loads a page file as the load menu does: through the text-file handle and the file source,
// one step at a time until the source reports an end. Calls afterStep after every step and
// returns the number of steps, or -1 when the file cannot be opened.
int LoadPageFile(const std::string& path, const std::function<void()>& afterStep = {});

// What a cell must hold; -1 leaves a field unchecked.
struct CellExpect {
    int column;
    int row;
    int code = -1;
    int size = -1;
    int foreground = -1;
    int background = -1;
    int mosaic = -1;
    int underline = -1;
    int inverse = -1;
    int zoneBackground = -1;
    int zoneUnderline = -1;
    int underlineEnd = -1;
};

// Every field that the expectation names, with the stream's name in the message.
void ExpectCell(const CellExpect& expect, const std::string& context);
void ExpectCells(const std::vector<CellExpect>& expects, const std::string& context);

// The cursor address (US, row form) that moves to (column, row).
std::string At(int column, int row);

// A readable name for a byte stream in failure messages.
std::string Printable(std::string_view bytes);

}  // namespace orbelune::test
