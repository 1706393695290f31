// DataFiles.h - data/config.xml, the campaign file and its level files.
// No file declares a DTD or schema: the game's parser validates whenever a
// grammar is declared.

#pragma once

#include "assets/Output.h"

void WriteDataFiles(Output& out);
