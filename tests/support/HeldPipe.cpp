#include "HeldPipe.h"

CHeldPipe::CHeldPipe()
    : m_path("\\\\.\\pipe\\tessarine-held-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(GetTickCount())),
      m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    // The first instance exists before anyone can open the path.
    m_instances.push_back(NewInstance());
    m_server = std::thread([this] { Serve(); });
}

void CHeldPipe::Close() {
    if (!m_server.joinable()) return;
    SetEvent(m_stop);
    m_server.join();
    for (HANDLE instance : m_instances) {
        if (instance == INVALID_HANDLE_VALUE) continue;
        DisconnectNamedPipe(instance);
        CloseHandle(instance);
    }
    m_instances.clear();
    CloseHandle(m_stop);
}

HANDLE CHeldPipe::NewInstance() const {
    return CreateNamedPipeA(m_path.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE | PIPE_WAIT,
                            PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
}

// Each client that connects keeps its instance, and a new one waits for the next client.
void CHeldPipe::Serve() {
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    for (;;) {
        HANDLE instance = m_instances.back();
        if (instance == INVALID_HANDLE_VALUE) break;
        ResetEvent(overlapped.hEvent);
        const bool connected = ConnectNamedPipe(instance, &overlapped) || GetLastError() == ERROR_PIPE_CONNECTED;
        if (!connected && GetLastError() == ERROR_IO_PENDING) {
            const HANDLE events[] = {m_stop, overlapped.hEvent};
            if (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) {
                CancelIo(instance);
                break;
            }
        } else if (!connected) {
            break;
        }
        m_instances.push_back(NewInstance());
    }
    CloseHandle(overlapped.hEvent);
}
