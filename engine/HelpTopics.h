// The help file's topics, by the help data a window hands to the application's help
// operation (0x20000 + the window's dialog resource id).
#pragma once

#include "../framework/Framework.h"

struct HelpTopic {
    DWORD data;
    const char* topic;  // "::/Html/page.htm", with "#anchor" for a section of a page
};

// Every topic the program can open, for the help operation and for the help file's tests.
extern const HelpTopic kHelpTopics[];
extern const size_t kHelpTopicCount;

// The topic of a help request, or null when the window has none.
const char* FindHelpTopic(DWORD data);
