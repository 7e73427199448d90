#pragma once
// One accepted connection of the scripted server: a socket, with TLS on top in TLS mode.

#include <openssl/ssl.h>

#include <string_view>

#include "testkit/scripted_server.hpp"

namespace zumi::testkit {

// An in-memory self-signed certificate for 127.0.0.1 and its server context.
struct ScriptedServer::TlsContext {
    TlsContext();
    ~TlsContext();
    SSL_CTX* context = nullptr;
};

class ScriptedServer::Connection {
  public:
    Connection(int socket, SSL_CTX* tls);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int socket() const { return socket_; }
    bool closed() const { return closed_; }
    // The TLS handshake; true at once for a plain connection.
    bool handshake();
    // Some bytes into `buffer`: their count, 0 when the client closed, -1 on an error.
    long read(char* buffer, std::size_t size);
    // All of `bytes`; false when the client is gone.
    bool write(std::string_view bytes);
    // Ends the connection: a FIN after the TLS close, or a reset.
    void close(bool abortive);

  private:
    int socket_;
    SSL* ssl_ = nullptr;
    bool closed_ = false;
};

}  // namespace zumi::testkit
