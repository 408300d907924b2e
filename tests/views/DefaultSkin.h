// The shipped default skin, read once per test program from "Skins\default\" beside it.
#pragma once

#include "skin/SkinData.h"

CSkinData& DefaultSkin();
