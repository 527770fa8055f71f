#pragma once

#include "records/fileopens.h"
#include "records/keptreads.h"
#include "records/leftovers.h"
#include "records/namechecks.h"
#include "records/replacefile.h"

// Every file operation below the data folder goes through here. The folder is
// shared by every pupil of the machine, so a symbolic link one user plants in
// it must never make another user's copy of the program read or write outside
// it: paths are walked one name at a time from a descriptor of the data folder
// with O_NOFOLLOW, so no link below the data folder is followed and there is
// no moment between a check and the use of a file. Only regular files with
// a single link are opened (a hard link is refused like a symbolic one), and
// rights are set through the open descriptor. The data folder itself may be
// a link (an administrator's choice).
//
// The layer's files: fileopens.h (the opens and walks, listings and reads),
// namechecks.h (the checks after a write), keptreads.h (the kept folders,
// listings and file reads), replacefile.h (a file's new content and the
// hidden names) and leftovers.h (what killed saves left). The seams that
// tests and benchmarks set are in fileseams.h, which this does not include.
