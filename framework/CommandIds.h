// The framework's standard command ids, the values MFC programs know.
#pragma once

#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B

#ifndef ID_HELP
#define ID_HELP 0xE146  // the help command
#endif
