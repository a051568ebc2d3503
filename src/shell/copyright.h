// The general information screen: title, description, version, maker, and
// where the user guide is.
#pragma once

void show_copyright();
