/*
 * Serves the latest figures, status and metrics over HTTP through libmicrohttpd. The program's
 * side leaves finished JSON and run counters in members guarded by mutex_; the daemon's own thread
 * brings each request to atender, which asks responder for the answer and queues it. The JSON
 * bodies are constant and shared, and are replaced whole, so a request under way keeps the one it
 * took while another is published. The constructor opens the port or throws, and the destructor
 * stops the daemon before the members go away.
 */
#include "app/Publicador.h"

#include "data/Log.h"
#include "data/Platform.h"

#include <QCryptographicHash>
#include <QList>

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <stdexcept>

namespace {

// Marks a request whose first call was seen.
int gVisto = 0;

// Equal texts, in a time that does not tell how much of a guess was right.
bool iguais(const QByteArray& a, const QByteArray& b)
{
    unsigned char diferenca = a.size() == b.size() ? 0 : 1;
    // With different lengths a is compared with itself: the indexes stay in range, the loop still
    // runs over all of a, and the 1 already in diferenca keeps the result false.
    const QByteArray& outro = a.size() == b.size() ? b : a;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a[i] ^ outro[i]);
    return diferenca == 0;
}

// Whether If-None-Match names the tag ("*", one tag or a list, weak or not).
bool nomeiaEtag(const QByteArray& seNenhum, const QByteArray& etag)
{
    // /status.json has no tag, so even "*" gets its full body.
    if (seNenhum.isEmpty() || etag.isEmpty())
        return false;
    // Splitting at commas is enough because the tags made here are hex digits between quotes; the
    // quotes are part of what is compared.
    for (QByteArray t : seNenhum.split(',')) {
        t = t.trimmed();
        // A weak tag counts as equal to the strong one, the comparison HTTP uses for
        // If-None-Match: W/"ab" matches "ab".
        if (t.startsWith("W/"))
            t = t.mid(2);
        if (t == "*" || t == etag)
            return true;
    }
    return false;
}

QByteArray texto(const char* s)
{
    // The library gives a null pointer for a header or argument that did not come; from here on,
    // absent and empty are the same.
    return s ? QByteArray(s) : QByteArray();
}

// The daemon's own messages while it starts (why a port cannot be had);
// once it runs, what a client did wrong is answered, not logged: a client
// must not be able to fill the journal.
void registrar(void* cls, const char* formato, va_list args)
{
    // cls is iniciando_, atomic because the daemon's thread may log while the constructor clears
    // it.
    if (!static_cast<const std::atomic<bool>*>(cls)->load())
        return;
    char linha[512];
    std::vsnprintf(linha, sizeof linha, formato, args);
    logfmt::write(QStringLiteral("web-error"), {{"error", QString::fromUtf8(linha).trimmed()}});
}

// The library may call this several times for one request, keeping *estado, null at first, between
// the calls. The answer is queued on the first call; the later branches deal with what may still
// arrive.
MHD_Result atender(void* cls, MHD_Connection* conexao, const char* url, const char* metodo, const char*,
                   const char*, size_t* tamanhoEnviado, void** estado)
{
    const auto* p = static_cast<const Publicador*>(cls);
    Publicador::Resposta r;
    if (*estado == nullptr) {
        *estado = &gVisto;
        // No route takes a body: one announced is refused before it is read.
        const char* comprimento =
            MHD_lookup_connection_value(conexao, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        const char* partes = MHD_lookup_connection_value(conexao, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING);
        // A Content-Length of exactly "0" passes, as it announces no body. Chunked requests carry
        // no length, hence the look at Transfer-Encoding.
        if ((comprimento && std::strcmp(comprimento, "0") != 0) || partes) {
            r.status = 413;
            r.tipo = "text/plain; charset=utf-8";
            r.corpo = "Nenhum pedido aqui leva corpo.\n";
        } else {
            r = p->responder(texto(metodo), texto(url),
                             texto(MHD_lookup_connection_value(conexao, MHD_GET_ARGUMENT_KIND, "chave")),
                             texto(MHD_lookup_connection_value(conexao, MHD_HEADER_KIND, MHD_HTTP_HEADER_AUTHORIZATION)),
                             texto(MHD_lookup_connection_value(conexao, MHD_HEADER_KIND,
                                                               MHD_HTTP_HEADER_IF_NONE_MATCH)));
        }
    } else if (*tamanhoEnviado != 0) {
        // A body the header did not announce: dropped.
        *tamanhoEnviado = 0;
        return MHD_YES;
    } else {
        return MHD_NO;
    }
    // The library sends after this function returns, when r is gone, so it must have its own copy
    // of the body.
    MHD_Response* resposta =
        MHD_create_response_from_buffer(size_t(r.corpo.size()), r.corpo.data(), MHD_RESPMEM_MUST_COPY);
    if (!resposta)
        return MHD_NO;
    if (!r.tipo.isEmpty())
        MHD_add_response_header(resposta, MHD_HTTP_HEADER_CONTENT_TYPE, r.tipo.constData());
    if (!r.etag.isEmpty())
        MHD_add_response_header(resposta, MHD_HTTP_HEADER_ETAG, r.etag.constData());
    // no-cache lets a browser keep the body but makes it ask again each time; with the tag, that
    // question can end in a 304 without a body.
    MHD_add_response_header(resposta, MHD_HTTP_HEADER_CACHE_CONTROL, "no-cache");
    MHD_add_response_header(resposta, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(resposta, "Referrer-Policy", "no-referrer");
    for (auto it = r.cabecalhos.cbegin(); it != r.cabecalhos.cend(); ++it)
        MHD_add_response_header(resposta, it.key().constData(), it.value().constData());
    // Queuing takes a reference of its own, so the one held here is released whether or not it
    // worked; without that each answer would leak.
    const MHD_Result ok = MHD_queue_response(conexao, r.status, resposta);
    MHD_destroy_response(resposta);
    return ok;
}

} // namespace

// Requests can arrive as soon as the daemon starts, so the members they use must be set before it:
// config_ and versao_ are, in the initializer list.
Publicador::Publicador(Config config, QString versao) : config_(std::move(config)), versao_(std::move(versao))
{
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_ERROR_LOG;
    // Both addresses are declared out here because endereco points into one of them until the
    // daemon has started.
    sockaddr_in v4{};
    sockaddr_in6 v6{};
    const sockaddr* endereco = nullptr;
    const QByteArray escrito = config_.endereco.trimmed().toLatin1();
    if (!escrito.isEmpty()) {
        if (inet_pton(AF_INET, escrito.constData(), &v4.sin_addr) == 1) {
            v4.sin_family = AF_INET;
            // Given an address, the library binds to this structure, so the port must be in it
            // too, in network byte order.
            v4.sin_port = htons(quint16(config_.porta));
            endereco = reinterpret_cast<const sockaddr*>(&v4);
        } else if (inet_pton(AF_INET6, escrito.constData(), &v6.sin6_addr) == 1) {
            v6.sin6_family = AF_INET6;
            v6.sin6_port = htons(quint16(config_.porta));
            endereco = reinterpret_cast<const sockaddr*>(&v6);
            // Without this flag the library would open an IPv4 socket, which cannot take this
            // address.
            flags |= MHD_USE_IPv6;
        } else {
            throw std::runtime_error("[Web] Endereco \"" + escrito.toStdString() +
                                     "\" não é um endereço IP (como 127.0.0.1 ou 192.168.0.10)");
        }
    }
    // The limits, and the address when one is given.
    const MHD_OptionItem endereco_[] = {
        {endereco ? MHD_OPTION_SOCK_ADDR : MHD_OPTION_END, 0, const_cast<sockaddr*>(endereco)},
        {MHD_OPTION_END, 0, nullptr},
    };
    // The logger comes first so that trouble with the options after it is reported through it.
    // With no address written, endereco_ begins with MHD_OPTION_END and adds nothing, which leaves
    // the daemon on every address.
    daemon_ = MHD_start_daemon(flags, quint16(config_.porta), nullptr, nullptr, &atender, this,
                               MHD_OPTION_EXTERNAL_LOGGER, &registrar, &iniciando_,
                               MHD_OPTION_CONNECTION_LIMIT, kConexoes,
                               MHD_OPTION_PER_IP_CONNECTION_LIMIT, kConexoesPorEndereco,
                               MHD_OPTION_CONNECTION_TIMEOUT, kOciosaSegundos,
                               MHD_OPTION_CONNECTION_MEMORY_LIMIT, kMemoriaPorConexao,
                               MHD_OPTION_ARRAY, endereco_,
                               MHD_OPTION_END);
    iniciando_ = false;
    // A constructor that throws gets no destructor call; here there is no daemon to stop.
    if (!daemon_)
        throw std::runtime_error("não foi possível ouvir na porta " + std::to_string(config_.porta) +
                                 (escrito.isEmpty() ? std::string() : " de " + escrito.toStdString()) +
                                 " (em uso por outro programa, ou um endereço que não é deste PC)");
    // The port really bound is asked for because port 0 lets the system pick one.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    porta_ = info ? int(info->port) : config_.porta;
}

Publicador::~Publicador()
{
    // Stopping waits for the daemon's thread to end, so no request is still using this object when
    // its members are destroyed.
    if (daemon_)
        MHD_stop_daemon(daemon_);
}

void Publicador::publicarFiguras(QByteArray json, const QDateTime& geradoEm)
{
    // The tag changes with every byte of the figures, whatever they hold.
    const QByteArray etag =
        '"' + QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex().left(32) + '"';
    // The tag has to be made before this move, which takes the bytes out of json. Hashing and
    // allocating stay outside the lock, so requests wait only for the swap.
    auto figuras = std::make_shared<const QByteArray>(std::move(json));
    const std::lock_guard trava(mutex_);
    // Body, tag and time change under one lock: otherwise a client could get the old body under
    // the new tag, and later a 304 for figures it never had.
    figuras_ = std::move(figuras);
    etag_ = etag;
    geradoEm_ = geradoEm;
}

void Publicador::publicarStatus(QByteArray json)
{
    auto status = std::make_shared<const QByteArray>(std::move(json));
    const std::lock_guard trava(mutex_);
    status_ = std::move(status);
}

void Publicador::registrarExecucao(bool completa, double segundos, std::int64_t registros)
{
    const std::lock_guard trava(mutex_);
    // A reference, so the sums land in the member. Full runs and refreshes are kept apart because
    // their times and record counts differ widely.
    Execucoes& e = completa ? completas_ : atualizacoes_;
    ++e.quantas;
    e.segundos += segundos;
    e.registros += registros;
    e.ultimaSegundos = segundos;
    e.ultimaRegistros = registros;
}

void Publicador::registrarFalha(const QString& causa)
{
    const std::lock_guard trava(mutex_);
    ++falhas_[causa];
}

// Checks go in order: path, method, key, content. An unknown path gets 404 and a POST 405 whether
// or not the key came; the office page needs the key like the rest. A found content leaves the
// status at its default.
Publicador::Resposta Publicador::responder(const QByteArray& metodo, const QByteArray& caminho,
                                           const QByteArray& chaveNaUrl, const QByteArray& autorizacao,
                                           const QByteArray& seNenhum) const
{
    Resposta r;
    r.tipo = "text/plain; charset=utf-8";
    // Takes mutex_, so it must be called with the lock free; the blocks below close theirs first.
    auto contar = [&](Resposta resposta) {
        const std::lock_guard trava(mutex_);
        ++respostas_[resposta.status];
        return resposta;
    };
    static const QList<QByteArray> rotas = {"/", "/figuras.json", "/status.json", "/metrics"};
    if (!rotas.contains(caminho)) {
        r.status = 404;
        r.corpo = "Não há nada aqui: / , /figuras.json, /status.json, /metrics.\n";
        return contar(r);
    }
    // HEAD goes the same way as GET; the library sends the headers and leaves the body out.
    if (metodo != "GET" && metodo != "HEAD") {
        r.status = 405;
        r.cabecalhos.insert("Allow", "GET, HEAD");
        r.corpo = "Só GET e HEAD.\n";
        return contar(r);
    }
    if (!config_.chave.isEmpty()) {
        const QByteArray chave = config_.chave.toUtf8();
        // "Bearer abc" gives "abc"; any other scheme gives an empty text, which cannot equal the
        // key, not empty here.
        const QByteArray portador = autorizacao.startsWith("Bearer ") ? autorizacao.mid(7).trimmed() : QByteArray();
        if (!iguais(chaveNaUrl, chave) && !iguais(portador, chave)) {
            r.status = 401;
            r.cabecalhos.insert("WWW-Authenticate", "Bearer realm=\"tolvaneo\"");
            r.corpo = "Falta a chave: ?chave=... ou Authorization: Bearer ...\n";
            return contar(r);
        }
    }
    if (caminho == "/") {
        r.tipo = "text/html; charset=utf-8";
        r.corpo = paginaEscritorio();
        r.cabecalhos.insert("Content-Security-Policy",
                            "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                            "connect-src 'self'; img-src data:; base-uri 'none'; form-action 'none'; "
                            "frame-ancestors 'none'");
        return contar(r);
    }
    if (caminho == "/metrics") {
        r.tipo = "text/plain; version=0.0.4; charset=utf-8";
        // Built before this answer is counted, so a reading of the metrics does not include
        // itself.
        r.corpo = metricas();
        return contar(r);
    }
    std::shared_ptr<const QByteArray> corpo;
    QByteArray etag;
    {
        const std::lock_guard trava(mutex_);
        // Pointer and tag are taken together under the lock; the body is read after it, kept alive
        // by this pointer.
        corpo = caminho == "/figuras.json" ? figuras_ : status_;
        if (caminho == "/figuras.json")
            etag = etag_;
    }
    // Null until the first publication of that body; the client is told to come back in 5 seconds.
    if (!corpo) {
        r.status = 503;
        r.cabecalhos.insert("Retry-After", "5");
        r.corpo = "Ainda sem números: o primeiro cálculo está em andamento.\n";
        return contar(r);
    }
    r.tipo = "application/json; charset=utf-8";
    r.etag = etag;
    // The tag is already in r, so the 304 carries it too.
    if (nomeiaEtag(seNenhum, etag)) {
        r.status = 304;
        return contar(r);
    }
    r.corpo = *corpo;
    return contar(r);
}

QByteArray Publicador::metricas() const
{
    // Held for the whole text, so the counters belong to one moment; nothing called below may take
    // mutex_ again.
    const std::lock_guard trava(mutex_);
    QByteArray m;
    auto linha = [&](const char* nome, const QByteArray& rotulos, double valor) {
        m += nome;
        if (!rotulos.isEmpty())
            m += '{' + rotulos + '}';
        // Twelve significant digits: whole counts up to 999999999999 come out exact.
        m += ' ' + QByteArray::number(valor, 'g', 12) + '\n';
    };
    auto tipo = [&](const char* nome, const char* tipoMetrica, const char* ajuda) {
        m += QByteArray("# HELP ") + nome + ' ' + ajuda + '\n';
        m += QByteArray("# TYPE ") + nome + ' ' + tipoMetrica + '\n';
    };
    // Backslashes go first; done later, they would double the ones added before quotes and line
    // breaks.
    auto aspas = [](const QString& v) {
        return '"' + v.toUtf8().replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n") + '"';
    };
    tipo("tolvaneo_info", "gauge", "The program's version.");
    linha("tolvaneo_info", "versao=" + aspas(versao_), 1);
    tipo("tolvaneo_execucoes_total", "counter", "Runs that ended with figures, full or a refresh of the reading day.");
    tipo("tolvaneo_execucao_segundos_total", "counter", "Seconds those runs took.");
    tipo("tolvaneo_execucao_registros_total", "counter", "Source records those runs read.");
    tipo("tolvaneo_ultima_execucao_segundos", "gauge", "Seconds the last run of the kind took.");
    tipo("tolvaneo_ultima_execucao_registros", "gauge", "Source records the last run of the kind read.");
    // Both kinds are written even at zero, so their series exist before the first run.
    for (const auto& [rotulo, e] : {std::pair{QByteArray("tipo=\"completa\""), completas_},
                                    std::pair{QByteArray("tipo=\"atualizacao\""), atualizacoes_}}) {
        linha("tolvaneo_execucoes_total", rotulo, double(e.quantas));
        linha("tolvaneo_execucao_segundos_total", rotulo, e.segundos);
        linha("tolvaneo_execucao_registros_total", rotulo, double(e.registros));
        linha("tolvaneo_ultima_execucao_segundos", rotulo, e.ultimaSegundos);
        linha("tolvaneo_ultima_execucao_registros", rotulo, double(e.ultimaRegistros));
    }
    tipo("tolvaneo_falhas_total", "counter", "Runs that failed, by cause.");
    for (auto it = falhas_.cbegin(); it != falhas_.cend(); ++it)
        linha("tolvaneo_falhas_total", "causa=" + aspas(it.key()), double(it.value()));
    tipo("tolvaneo_figuras_idade_segundos", "gauge", "Age of the figures published, from the end of their run.");
    // Before the first figures there is no age to give, and the line is left out instead of
    // showing 0, which would read as fresh.
    if (geradoEm_.isValid())
        linha("tolvaneo_figuras_idade_segundos", {}, double(geradoEm_.secsTo(platform::clock().now())));
    tipo("tolvaneo_http_respostas_total", "counter", "Answers given, by status.");
    for (auto it = respostas_.cbegin(); it != respostas_.cend(); ++it)
        linha("tolvaneo_http_respostas_total", "codigo=\"" + QByteArray::number(it.key()) + '"', double(it.value()));
    return m;
}
