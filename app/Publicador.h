#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

struct MHD_Daemon;
struct MHD_Connection;

// The figures served over HTTP ([Web] Porta): the office page (/), what a
// screen needs to draw its pages (/figuras.json, with an ETag), the status
// file (/status.json) and the metrics (/metrics). GET and HEAD only.
//
// libmicrohttpd's own thread answers every request from texts the program
// handed over last: a run, a page turn or a reload never waits on a client,
// and a client never waits on a run. The daemon bounds what a client can
// cost: a request's line and header fit a small buffer, a body is refused,
// connections are limited per address and in all, and an idle one is
// closed.
class Publicador {
public:
    struct Config {
        int porta = 0;    // 0: any free port (the tests')
        QString endereco; // empty: every address
        QString chave;    // empty: no key asked for
        bool operator==(const Config&) const = default;
    };
    // The daemon's limits.
    static constexpr unsigned kConexoes = 512;          // in all
    static constexpr unsigned kConexoesPorEndereco = 32; // from one address
    static constexpr unsigned kOciosaSegundos = 30;      // an idle connection is closed after
    static constexpr std::size_t kMemoriaPorConexao = 32 * 1024; // a request's line and header fit in it

    // Listens at once; fails with std::runtime_error saying why (the port
    // taken, an address not of this PC).
    explicit Publicador(Config config, QString versao);
    ~Publicador();
    Publicador(const Publicador&) = delete;
    Publicador& operator=(const Publicador&) = delete;

    const Config& config() const { return config_; }
    // The port it listens on.
    int porta() const { return porta_; }

    // New figures, as /figuras.json gives them; figuras.json answers 503
    // until the first.
    void publicarFiguras(QByteArray json, const QDateTime& geradoEm);
    // status.json's text, as the file.
    void publicarStatus(QByteArray json);
    // A run that ended: its seconds and source records, full or a refresh.
    void registrarExecucao(bool completa, double segundos, std::int64_t registros);
    // A run that failed, by its cause's name.
    void registrarFalha(const QString& causa);

    // The answer's parts, for the request handler.
    struct Resposta {
        unsigned status = 200;
        QByteArray tipo, corpo, etag;
        QMap<QByteArray, QByteArray> cabecalhos;
    };
    Resposta responder(const QByteArray& metodo, const QByteArray& caminho, const QByteArray& chaveNaUrl,
                       const QByteArray& autorizacao, const QByteArray& seNenhum) const;

private:
    QByteArray metricas() const;

    Config config_;
    QString versao_;
    int porta_ = 0;
    MHD_Daemon* daemon_ = nullptr;
    std::atomic<bool> iniciando_{true};

    mutable std::mutex mutex_;
    std::shared_ptr<const QByteArray> figuras_;
    QByteArray etag_;
    QDateTime geradoEm_;
    std::shared_ptr<const QByteArray> status_;
    struct Execucoes {
        std::int64_t quantas = 0, registros = 0;
        double segundos = 0;
        double ultimaSegundos = 0;
        std::int64_t ultimaRegistros = 0;
    };
    Execucoes completas_, atualizacoes_;
    QMap<QString, std::int64_t> falhas_;
    mutable QMap<unsigned, std::int64_t> respostas_;
};

// The office page, as the program serves it (UTF-8).
const QByteArray& paginaEscritorio();
