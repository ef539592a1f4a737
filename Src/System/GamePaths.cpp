/*
 * Defines the two fixed path buffers, zero-filled before any code runs.
 */
#include "GamePaths.h"

char g_AppPath[1024];
char g_AppDocumentPath[1024];
