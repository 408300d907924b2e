// Everything the framework offers, for code that wants all of it.
#pragma once

#include "Platform.h"
#include "Module.h"
#include "String.h"
#include "File.h"
#include "Handle.h"
#include "Types.h"
#include "RuntimeClass.h"
#include "Gdi.h"
#include "Dc.h"
#include "Wnd.h"
#include "Dialog.h"
#include "Controls.h"
#include "WinThread.h"
#include "WinApp.h"
#include "MessageBox.h"
#include "Sync.h"
