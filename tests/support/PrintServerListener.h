#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

// A print server that takes connections on 127.0.0.1 and never answers: the
// printing system of a program started with CUPS_SERVER=127.0.0.1:port()
// connects to it and waits. Nothing is accepted while the program runs; the
// connections it made wait in the queue until Connections() counts them.
class PrintServerListener {
public:
    PrintServerListener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_, 64) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~PrintServerListener() {
        if (socket_ >= 0)
            ::close(socket_);
    }
    PrintServerListener(const PrintServerListener&) = delete;
    PrintServerListener& operator=(const PrintServerListener&) = delete;

    // 0 when no port could be taken.
    std::uint16_t port() const { return port_; }

    // The connections made since the last count, each closed once counted.
    int Connections() {
        if (socket_ < 0 || ::fcntl(socket_, F_SETFL, O_NONBLOCK) != 0)
            return -1;
        int count = 0;
        for (int client; (client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            ::close(client);
            ++count;
        }
        return count;
    }

private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
};
