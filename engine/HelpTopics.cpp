/*
 * Finds the help page for a window's help data by a linear search of a constant table, whose texts
 * the application's help operation appends to the help file's path.
 */
#include "HelpTopics.h"

// The main dialog has id 100 (0x64), so its data 0x20064 opens getting_started.htm.
const HelpTopic kHelpTopics[] = {
    {0x20064, "::/Html/getting_started.htm"},
    {0x20066, "::/Html/config_the_options.htm#configure_the_options_system"},
    {0x2006B, "::/Html/net_state.htm"},
    {0x2006C, "::/Html/view_the_logs.htm"},
    {0x2006D, "::/Html/program_filter.htm"},
    {0x20070, "::/Html/block_the_dangerous_internet_sites.htm"},
    {0x20079, "::/Html/config_the_options.htm#configure_the_options_firewall"},
    {0x2007A, "::/Html/config_the_options.htm"},
    {0x2007B, "::/Html/config_the_options.htm#configure_the_options_spyware"},
    {0x2007C, "::/Html/config_the_options.htm#configure_the_options_popup"},
    {0x2007E, "::/Html/popup_stopper.htm#popup_stopper_set_exceptions"},
};
// Taken from the array, so a new row needs no other change here.
const size_t kHelpTopicCount = sizeof(kHelpTopics) / sizeof(kHelpTopics[0]);

// The returned text belongs to the table and must not be freed.
const char* FindHelpTopic(DWORD data) {
    for (size_t i = 0; i < kHelpTopicCount; ++i) {
        if (kHelpTopics[i].data == data) return kHelpTopics[i].topic;
    }
    return nullptr;
}
