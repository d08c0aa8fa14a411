#include "listening_socket.h"

// Windows binds a port again at once; SO_REUSEADDR would let another program
// bind it while we listen.
void allowQuickRebind(boost::asio::ip::tcp::acceptor&) {}
