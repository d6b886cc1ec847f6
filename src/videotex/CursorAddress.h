#pragma once
// Cursor addressing by US, and the return state that lets a stream write into the status
// row and come back to where it was.

namespace orbelune {

// Reads the address bytes after US and moves the cursor; the attributes return to white
// on black, normal size, alphanumeric.
void AddressCursor();
// The attributes after RS and US: white on black, normal size, alphanumeric, nothing pending.
void ResetAttributes();
// LF on the status row: back to the place and attributes saved on the way in.
void RestoreReturnState();

}  // namespace orbelune
