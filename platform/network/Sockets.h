// The system's socket declarations (select, getsockname, inet_ntop, getaddrinfo), for the code
// that works beside the router's library on its sockets (net/internet/RouterPort.cpp) and the
// name lookup both systems share (Network.cpp).
#pragma once
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/select.h>
#include <sys/socket.h>
#endif
