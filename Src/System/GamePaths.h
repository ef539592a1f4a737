#pragma once

// The two folders of the running game, recorded at start-up: the bundle
// folder (ending in "/", the working directory after start-up) and the
// Documents folder in which the saves live. Empty until start-up sets them.

extern char g_AppPath[1024];
extern char g_AppDocumentPath[1024];
