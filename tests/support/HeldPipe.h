// A named pipe whose server accepts every client and never sends a byte: a read from it
// waits until the pipe is closed. Any process can make one, and a path that names it
// holds whoever reads the path as a file.
#pragma once

#include "../../framework/Platform.h"

#include <string>
#include <thread>
#include <vector>

class CHeldPipe {
public:
    // A name of its own in this process, so that tests running side by side never share it.
    CHeldPipe();
    ~CHeldPipe() { Close(); }
    CHeldPipe(const CHeldPipe&) = delete;
    CHeldPipe& operator=(const CHeldPipe&) = delete;

    const std::string& Path() const { return m_path; }
    // Closes every end of the pipe: a read still waiting on it fails then.
    void Close();

private:
    void Serve();
    HANDLE NewInstance() const;

    std::string m_path;
    HANDLE m_stop;
    std::vector<HANDLE> m_instances;
    std::thread m_server;
};
