// Everything the framework offers, for code that wants all of it.
#pragma once

#include "Platform.h"
#include "Module.h"
#include "String.h"
#include "File.h"
#include "Handle.h"
