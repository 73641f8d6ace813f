// Cleaning up after saves that never finished: a process killed while it
// saved leaves its temporary file behind, as large as the document.
#pragma once

#include <string>

#include "host/file_system.h"

namespace velora {

// Removes from `folder` ("" is the current folder) every regular file whose
// name is exactly a temporary name this program makes and whose process no
// longer runs. This process's own temporaries, those of running processes,
// links, folders and every other name are left alone. Failures are ignored:
// the cleanup is a courtesy to the disk, never part of a save's outcome.
void remove_leftover_temporaries(FileSystem& fs, const std::string& folder);

}  // namespace velora
