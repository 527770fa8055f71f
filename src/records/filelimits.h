#pragma once

#include <QtGlobal>

// The largest files the program takes from the data folder, which every
// pupil may write: far above what real content needs, and low enough that a
// planted giant can neither stall a window nor fill the memory.
namespace tpx {

// A text of the text exercise or of the own texts, as a document on disk
// (a long school text is a few KB).
inline constexpr qint64 kTextFileLimit = 1024 * 1024;

} // namespace tpx
