/*
 * Holds one borrowed pointer to the label maker, null until set.
 */
#include "PlatformLabels.h"

namespace {
PlatformLabels* g_platformLabels = nullptr;
} // namespace

void SetPlatformLabels(PlatformLabels* labels) { g_platformLabels = labels; }

PlatformLabels* GetPlatformLabels() { return g_platformLabels; }
