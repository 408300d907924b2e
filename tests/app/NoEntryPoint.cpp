// A library at the filter library's place that lacks its entry point.
#include "../../framework/Platform.h"

extern "C" __declspec(dllexport) int WINAPI SomethingElse() {
    return 0;
}
