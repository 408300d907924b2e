// A small HTTP server on 127.0.0.1 for the updater's tests: it serves fixed answers by
// path, and can answer with any status, stall after the headers, send slowly, hold the
// body back until the test opens a gate, or send its body again and again without end.
#pragma once

#include "../../framework/Platform.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
public:
    // Endless: no length is announced and the body is repeated as fast as the client
    // takes it, until the client goes away.
    enum class Delivery { Whole, Slow, Stall, Gated, Endless };

    struct Answer {
        int status = 200;
        std::string body;
        Delivery delivery = Delivery::Whole;
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool Start();
    void Stop();

    void Serve(const std::string& path, const Answer& answer);
    // The first request of path gets this answer, later ones the answer of Serve.
    void ServeFirst(const std::string& path, const Answer& answer);
    // Gated answers send their bodies from now on.
    void OpenGate();
    std::string Url(const std::string& path) const;
    int RequestCount(const std::string& path) const;
    // The body bytes handed to the connections of path so far.
    unsigned long long BytesSent(const std::string& path) const;
    // The paths asked for, in the order the requests came.
    std::vector<std::string> Requests() const;

private:
    void AcceptLoop();
    void Respond(SOCKET client);
    bool IsStopping() const;
    bool SendBody(SOCKET client, const std::string& path, const char* data, size_t size);
    bool WaitUnlessStopping(int milliseconds);

    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
    // The clients still being answered: stopping shuts them, so that no answer waits
    // for ever on a client that stopped reading.
    std::set<SOCKET> m_clients;
    mutable std::mutex m_lock;
    std::condition_variable m_stopping;
    bool m_stop = false;
    bool m_gateOpen = false;
    std::map<std::string, TestHttpServer::Answer> m_answers;
    std::map<std::string, TestHttpServer::Answer> m_firstAnswers;
    std::map<std::string, int> m_requests;
    std::map<std::string, unsigned long long> m_bytesSent;
    std::vector<std::string> m_requestOrder;
};
