// Options of the listening socket that differ per platform; in
// listening_socket_posix.cpp and listening_socket_windows.cpp.
#pragma once
#include <boost/asio/ip/tcp.hpp>

// Lets a new start bind the port at once after the program ended, while
// the old connections linger in TIME_WAIT. Before bind.
void allowQuickRebind(boost::asio::ip::tcp::acceptor& acceptor);
