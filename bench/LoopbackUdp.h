#pragma once

// Plain sockets on loopback for the intake benches: the sensors' side, without Qt in the way.
#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <vector>

namespace bench {

// A non-blocking UDP socket bound to 127.0.0.1 on a port of its own; exits when it cannot.
inline int loopback_socket() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::perror("socket");
        std::exit(1);
    }
    return fd;
}

inline sockaddr_in loopback_address(uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    return to;
}

// Reads the answers coming to `fds` until `expected` came or a second passed; how many came.
inline long collect_answers(const std::vector<int>& fds, long expected) {
    char buffer[64];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    long got = 0;
    while (got < expected && std::chrono::steady_clock::now() < deadline)
        for (int fd : fds)
            while (::recv(fd, buffer, sizeof buffer, 0) > 0)
                ++got;
    return got;
}

} // namespace bench
