#pragma once

// A plain HTTP/1.1 client on sockets, for the publisher's tests: it can
// come from any loopback address, send what no library would (a header of
// megabytes, a request cut short) and tell a closed connection apart.
#include <QByteArray>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include <gtest/gtest.h>

namespace clientehttp {

// A TCP connection to the publisher on 127.0.0.1, from the local address de.
class Conexao {
public:
    Conexao(int porta, const char* de = "127.0.0.1")
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, de, &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in destino{};
        destino.sin_family = AF_INET;
        destino.sin_port = htons(quint16(porta));
        ::inet_pton(AF_INET, "127.0.0.1", &destino.sin_addr);
        conectada_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&destino), sizeof destino) == 0;
    }
    ~Conexao() { ::close(fd_); }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;
    bool conectada() const { return conectada_; }
    // Whether the publisher closed it (within the wait).
    bool fechada(int esperaMs)
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, esperaMs) <= 0)
            return false;
        char b;
        return ::recv(fd_, &b, 1, MSG_PEEK) <= 0;
    }

    // Sends what it can of the bytes; false when the publisher closed first.
    bool enviar(const QByteArray& bytes)
    {
        for (qsizetype feito = 0; feito < bytes.size();) {
            const ssize_t n = ::send(fd_, bytes.constData() + feito, size_t(bytes.size() - feito), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            feito += n;
        }
        return true;
    }
    // Everything until the publisher closes, or until the wait ends.
    QByteArray receber(int esperaMs = 3000)
    {
        QByteArray tudo;
        const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
        for (;;) {
            const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
            if (resta.count() <= 0)
                return tudo;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(resta.count())) <= 0)
                return tudo;
            char buf[65536];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0)
                return tudo;
            tudo.append(buf, n);
        }
    }

private:
    int fd_ = -1;
    bool conectada_ = false;
};

struct Resposta {
    int status = 0;
    QByteArray cabecalho, corpo;
    QByteArray campo(const char* nome) const
    {
        const QRegularExpression re(QStringLiteral("\\r\\n%1: ([^\\r]*)").arg(QString::fromLatin1(nome)),
                                    QRegularExpression::CaseInsensitiveOption);
        return re.match(QString::fromLatin1(cabecalho)).captured(1).toLatin1();
    }
};

// One request on a connection of its own ("Connection: close").
inline Resposta pedir(int porta, const QByteArray& metodo, const QByteArray& caminho, const QByteArray& cabecalhos = {},
               const char* de = "127.0.0.1")
{
    Conexao c(porta, de);
    EXPECT_TRUE(c.conectada());
    c.enviar(metodo + " " + caminho + " HTTP/1.1\r\nHost: tela\r\nConnection: close\r\n" + cabecalhos + "\r\n");
    const QByteArray bruto = c.receber();
    Resposta r;
    const qsizetype fimCabecalho = bruto.indexOf("\r\n\r\n");
    r.cabecalho = bruto.left(fimCabecalho);
    r.corpo = fimCabecalho < 0 ? QByteArray() : bruto.mid(fimCabecalho + 4);
    r.status = bruto.startsWith("HTTP/1.1 ") ? bruto.mid(9, 3).toInt() : 0;
    return r;
}

// A free port on 127.0.0.1 just now, below the range the system hands out
// for outgoing connections: a test server or client running beside cannot
// take it between the choice and the publisher's start.
inline int portaLivre()
{
    static std::mt19937 sorteio(std::random_device{}());
    for (;;) {
        const int porta = 20000 + int(sorteio() % 10000);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(porta));
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        const bool livre = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (livre)
            return porta;
    }
}

} // namespace clientehttp
