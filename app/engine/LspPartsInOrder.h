#pragma once

#include <functional>

class TLspContainer;

// Draws parts of a LISP program on several threads and puts them together in
// their order: Draw(k, lines) writes part k (0 .. Count - 1) into `lines`, an
// unnamed container of its thread, and returns what Take should know of it;
// Take(k, lines, drew) runs on the calling thread for k = 0, 1, ... in turn,
// while later parts are drawn, and takes the lines (AppendLinesOf). At most
// a few parts per thread wait to be taken. A worker thread has a split list
// of its own when the calling thread has one, and the non-finite numbers it
// writes count on the calling thread, before Take. An exception of Draw or
// Take stops the drawing and passes on once every thread has ended; the
// parts taken stay taken.
void DrawLspPartsInOrder(int Count, unsigned Threads,
                         const std::function<bool(int, TLspContainer&)>& Draw,
                         const std::function<void(int, TLspContainer&, bool)>& Take);
