/*
 * Serves fixed answers over real sockets on the loopback address, with one thread that accepts and
 * a further thread per connection. A test registers answers by path, builds addresses from the
 * port the system gave at the start, and reads back the counts of requests and bytes. One mutex
 * guards the answers, the counters, the set of open clients and the two flags that waiting
 * connections watch through a single condition variable. Start has to succeed before an address is
 * built, and stopping wakes the waits, breaks the sockets and then joins the threads.
 */
#include "TestHttpServer.h"

#include <algorithm>
#include <chrono>

namespace {

// 512 bytes every 20 ms are about 25 KB a second, so a body of 2,000,000 bytes takes some 78
// seconds.
constexpr size_t kSlowChunk = 512;
constexpr int kSlowPauseMs = 20;

// Reads up to the blank line after the headers, or about 16 KB, and returns what lies between the
// first two spaces: "GET /main.ini HTTP/1.1" gives "/main.ini". Without two spaces the path is
// empty.
std::string ReadRequestPath(SOCKET client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, got);
    }
    size_t start = request.find(' ');
    size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    return end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
}

// send may take fewer bytes than offered, so the rest is offered again until all are taken or the
// connection fails.
bool SendAll(SOCKET client, const char* data, size_t size) {
    while (size > 0) {
        int sent = send(client, data, static_cast<int>(size), 0);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// Without a length the body ends only when the connection closes.
std::string Headers(int status, const std::string* length) {
    const std::string lengthLine = length ? "Content-Length: " + *length + "\r\n" : "";
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
           "\r\nContent-Type: application/octet-stream\r\n" + lengthLine +
           "Cache-Control: no-cache\r\nConnection: close\r\n\r\n";
}

}  // namespace

TestHttpServer::TestHttpServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

TestHttpServer::~TestHttpServer() {
    Stop();
    WSACleanup();
}

bool TestHttpServer::Start() {
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    // The port stays 0, which lets the system pick a free one; getsockname reads it back for Url.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (m_listener == INVALID_SOCKET || bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread(&TestHttpServer::AcceptLoop, this);
    return true;
}

void TestHttpServer::Stop() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stop)
            return;
        m_stop = true;
    }
    // The flag is set before the waits are woken, or they would go back to sleep. Closing the
    // listener ends accept, and shutting the clients ends a blocked recv or send.
    m_stopping.notify_all();
    if (m_listener != INVALID_SOCKET)
        closesocket(m_listener);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (SOCKET client : m_clients)
            shutdown(client, SD_BOTH);
    }
    // The acceptor is joined first because it adds to m_connections, which must not grow during
    // the loop below.
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (std::thread& connection : m_connections)
        connection.join();
}

void TestHttpServer::Serve(const std::string& path, const TestHttpServer::Answer& answer) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers[path] = answer;
}

void TestHttpServer::ServeFirst(const std::string& path, const TestHttpServer::Answer& answer) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_firstAnswers[path] = answer;
}

void TestHttpServer::OpenGate() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_gateOpen = true;
    }
    m_stopping.notify_all();
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int TestHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_requests.find(path);
    return found == m_requests.end() ? 0 : found->second;
}

unsigned long long TestHttpServer::BytesSent(const std::string& path) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_bytesSent.find(path);
    return found == m_bytesSent.end() ? 0 : found->second;
}

std::vector<std::string> TestHttpServer::Requests() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requestOrder;
}

void TestHttpServer::AcceptLoop() {
    for (;;) {
        SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        // Under the lock a new client is either seen by Stop in m_clients or sees m_stop here, so
        // none is left waiting.
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stop) {
            closesocket(client);
            return;
        }
        m_clients.insert(client);
        m_connections.emplace_back(&TestHttpServer::Respond, this, client);
    }
}

bool TestHttpServer::SendBody(SOCKET client, const std::string& path, const char* data, size_t size) {
    if (!SendAll(client, data, size))
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    m_bytesSent[path] += size;
    return true;
}

bool TestHttpServer::IsStopping() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_stop;
}

bool TestHttpServer::WaitUnlessStopping(int milliseconds) {
    std::unique_lock<std::mutex> guard(m_lock);
    // True after the full pause, false as soon as the server stops.
    return !m_stopping.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return m_stop; });
}

void TestHttpServer::Respond(SOCKET client) {
    std::string path = ReadRequestPath(client);
    TestHttpServer::Answer answer;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_requests[path];
        m_requestOrder.push_back(path);
        // A first answer is erased when used, so the next request of the path falls through to the
        // one from Serve.
        auto first = m_firstAnswers.find(path);
        auto found = m_answers.find(path);
        if (first != m_firstAnswers.end()) {
            answer = first->second;
            m_firstAnswers.erase(first);
        } else if (found != m_answers.end()) {
            answer = found->second;
        } else {
            answer = {404, "not here", Delivery::Whole};
        }
    }
    const std::string length = std::to_string(answer.body.size());
    const bool endless = answer.delivery == Delivery::Endless;
    std::string head = Headers(answer.status, endless ? nullptr : &length);
    bool sending = SendAll(client, head.data(), head.size());
    if (endless) {
        while (sending && !IsStopping())
            sending = SendBody(client, path, answer.body.data(), answer.body.size());
    } else if (answer.delivery == Delivery::Stall) {
        while (WaitUnlessStopping(1000)) {
        }
    } else if (answer.delivery == Delivery::Slow) {
        // The last piece is shorter: 2,000,000 bytes leave 128 after 3906 full ones.
        for (size_t at = 0; sending && at < answer.body.size() && WaitUnlessStopping(kSlowPauseMs); at += kSlowChunk)
            sending = SendBody(client, path, answer.body.data() + at, std::min(kSlowChunk, answer.body.size() - at));
    } else if (answer.delivery == Delivery::Gated) {
        std::unique_lock<std::mutex> guard(m_lock);
        m_stopping.wait(guard, [this] { return m_stop || m_gateOpen; });
        const bool open = !m_stop;
        // SendBody takes the same mutex, so holding it here would deadlock.
        guard.unlock();
        if (sending && open)
            SendBody(client, path, answer.body.data(), answer.body.size());
    } else if (sending) {
        SendBody(client, path, answer.body.data(), answer.body.size());
    }
    shutdown(client, SD_SEND);
    std::lock_guard<std::mutex> guard(m_lock);
    // Taken out of the set before it is closed, both under the lock, so Stop cannot shut a handle
    // that is already closed.
    m_clients.erase(client);
    closesocket(client);
}
