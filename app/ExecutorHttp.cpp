/*
 * Fetches the publisher's figures over HTTP and keeps the last document that read well. iniciar()
 * sends one GET, terminou() turns its end into ultima_ and emits concluida(), and figuras() cuts a
 * copy of the kept document down to this screen's sectors. resposta_ is set while a run goes on,
 * so it both blocks a second start and is what cancelar() aborts. publicadas_ and etag_ are
 * replaced together, so the tag sent belongs to the figures held.
 */
#include "app/ExecutorHttp.h"

#include "app/Configuracoes.h"
#include "data/Platform.h"
#include "data/TextLists.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

ExecutorHttp::ExecutorHttp(QUrl endereco, QObject* parent)
    : ExecutorGeracao(parent), rede_(new QNetworkAccessManager(this))
{
    // The publisher is on the site's network: straight to it, whatever
    // proxy the environment names.
    rede_->setProxy(QNetworkProxy::NoProxy);
    // figuras.json beside the address given, the key kept.
    figurasUrl_ = endereco.resolved(QUrl(QStringLiteral("figuras.json")));
    figurasUrl_.setQuery(endereco.query());
}

ExecutorHttp::~ExecutorHttp()
{
    // abort() makes the reply emit finished(), so terminou() can still run here, while the members
    // it writes exist.
    if (resposta_)
        resposta_->abort();
}

void ExecutorHttp::iniciar()
{
    if (resposta_)
        return;
    // terminou() sets ok when the run succeeds and leaves it alone otherwise, so a failure relies
    // on this reset.
    ultima_ = {};
    ultima_.inicio = platform::clock().now();
    inicioMs_ = platform::clock().monotonicMs();
    QNetworkRequest pedido(figurasUrl_);
    pedido.setTransferTimeout(prazoMs);
    pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!etag_.isEmpty())
        pedido.setRawHeader("If-None-Match", etag_);
    resposta_ = rede_->get(pedido);
    // Counts the signals that bring bytes, not the bytes; it runs on across runs, since
    // atividade() needs to move, not to measure.
    connect(resposta_, &QNetworkReply::downloadProgress, this, [this](qint64 n, qint64) { recebidos_ += n > 0; });
    connect(resposta_, &QNetworkReply::finished, this, &ExecutorHttp::terminou);
}

void ExecutorHttp::cancelar(bool)
{
    if (resposta_)
        resposta_->abort();
}

void ExecutorHttp::terminou()
{
    QNetworkReply* r = resposta_;
    // Cleared before concluida() goes out, so that a slot on it may call iniciar() at once;
    // deleteLater() because the reply is still emitting.
    resposta_ = nullptr;
    r->deleteLater();
    ultima_.segundos = double(platform::clock().monotonicMs() - inicioMs_) / 1000;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    ultima_.causa = CausaFalha::Conexao;
    // HTTP failures such as 401 set error() too; status 0 singles out the runs that got no HTTP
    // answer.
    if (r->error() != QNetworkReply::NoError && status == 0) {
        ultima_.erro = QStringLiteral("o publicador não responde: %1").arg(r->errorString());
        ultima_.cancelada = r->error() == QNetworkReply::OperationCanceledError;
    } else if (status == 304 && publicadas_) {
        ultima_.ok = true;
    } else if (status == 200) {
        QString erro;
        std::optional<FigurasPublicadas> lidas = lerFigurasPublicadas(r->readAll(), erro);
        if (lidas) {
            publicadas_ = std::move(lidas);
            etag_ = r->rawHeader("ETag");
            ultima_.ok = true;
        } else {
            ultima_.causa = CausaFalha::Outra;
            ultima_.erro = erro;
        }
    } else if (status == 401) {
        ultima_.causa = CausaFalha::Senha;
        ultima_.erro = QStringLiteral("o publicador recusou a chave (401)");
    } else if (status == 503) {
        ultima_.erro = QStringLiteral("o publicador ainda não tem números (503)");
    } else {
        ultima_.causa = CausaFalha::Outra;
        ultima_.erro = QStringLiteral("o publicador respondeu %1").arg(status);
    }
    if (publicadas_)
        ultima_.dia = publicadas_->figuras.dia;
    emit concluida(ultima_.ok, ultima_.erro);
}

Figuras ExecutorHttp::figuras(const ValoresAjuste& ajustes)
{
    if (!publicadas_)
        return {};
    // A copy: publicadas_ keeps the sectors dropped below, so a changed sector list works without
    // a new request.
    Figuras f = publicadas_->figuras;
    // The screen's own sectors among the publisher's, compared as the
    // publisher compares its codes.
    QSet<QString> meus;
    for (const QString& s : splitCommaText(QString(ajustes.valor<QString>(Ajuste::Setores)).remove(QLatin1Char('\''))))
        meus.insert(chaveCodigo(s, f.setoresPorValor));
    std::erase_if(f.setores, [&](const PaginaSetor& p) { return !meus.contains(chaveCodigo(p.codigo, f.setoresPorValor)); });
    return f;
}
