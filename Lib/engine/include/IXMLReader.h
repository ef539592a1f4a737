#pragma once

// The wide-character XML reader used by the scene, mesh and GUI files.
#include "zozXML.h"
