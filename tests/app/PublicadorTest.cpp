// The publisher as a client on the network meets it: its routes, its key,
// the tag that spares a player the figures it has, and the limits that keep
// a client from costing it more than a little memory and one connection.
#include "app/Publicador.h"
#include "tests/common/ClienteHttp.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>


#include <chrono>
#include <vector>

namespace {

using namespace clientehttp;

// Reads the process's resident memory in kB from the VmRSS line of /proc/self/status. It gives 0
// where that file cannot be opened or the line is not found. The publisher and the test's client
// run in this one process, so a difference of two readings covers both.
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression re(QStringLiteral("VmRSS:\\s+(\\d+)"));
    return re.match(QString::fromLatin1(f.readAll())).captured(1).toLong();
}

// The value 91.5 serves as a marker: the key test looks for it to tell whether a body carries the
// figures, and the tag test replaces it to make new ones. A change to it here must be made there
// too.
const QByteArray kFiguras = R"({"sequencia":1,"setores":[{"COD":"03","MEDIA_EFICIENCIA":91.5}]})";

} // namespace

TEST(Publicador, EachRouteAnswersGetAndHeadAndNothingElse)
{
    Publicador p({}, QStringLiteral("9.9.9"));
    // Every request below goes to this port, so the test stops here if there is none.
    ASSERT_GT(p.porta(), 0);
    // Before the first figures and status: asked again in a moment.
    EXPECT_EQ(pedir(p.porta(), "GET", "/figuras.json").status, 503);
    EXPECT_EQ(pedir(p.porta(), "GET", "/status.json").status, 503);
    // Figures and status are published apart, and each route answers 503 until its own has come.
    // Both calls must precede the table, whose rows expect 200 from the two routes.
    p.publicarFiguras(kFiguras, QDateTime::currentDateTime());
    p.publicarStatus(R"({"estado":"Rotacao"})");

    // With no key set, a chave in the address changes nothing and the query is not taken as part
    // of the route. A path is matched as written: /figuras.json/.. is not resolved to / but
    // answered 404.
    const struct {
        QByteArray metodo, caminho;
        int status;
        const char* tipo; // nullptr: any
    } casos[] = {
        {"GET", "/", 200, "text/html; charset=utf-8"},
        {"GET", "/?chave=qualquer", 200, "text/html; charset=utf-8"},
        {"GET", "/figuras.json", 200, "application/json; charset=utf-8"},
        {"HEAD", "/figuras.json", 200, "application/json; charset=utf-8"},
        {"GET", "/status.json", 200, "application/json; charset=utf-8"},
        {"GET", "/metrics", 200, "text/plain; version=0.0.4; charset=utf-8"},
        {"POST", "/figuras.json", 405, nullptr},
        {"PUT", "/", 405, nullptr},
        {"DELETE", "/metrics", 405, nullptr},
        {"GET", "/figuras.json/..", 404, nullptr},
        {"GET", "/etc/passwd", 404, nullptr},
        {"GET", "/index.html", 404, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.metodo + " " + c.caminho).toStdString());
        const Resposta r = pedir(p.porta(), c.metodo, c.caminho);
        EXPECT_EQ(r.status, c.status) << r.cabecalho.toStdString();
        if (c.tipo) {
            EXPECT_EQ(r.campo("Content-Type"), c.tipo);
        }
        // HTTP asks that a 405 name the methods the route does take.
        if (c.status == 405) {
            EXPECT_EQ(r.campo("Allow"), "GET, HEAD");
        }
    }
    // The body must be the published bytes unchanged, not the JSON parsed and written again. HEAD
    // gives the same status and type as GET, as the table checks, but no body.
    EXPECT_EQ(pedir(p.porta(), "GET", "/figuras.json").corpo, kFiguras);
    EXPECT_TRUE(pedir(p.porta(), "HEAD", "/figuras.json").corpo.isEmpty());
    EXPECT_EQ(pedir(p.porta(), "GET", "/status.json").corpo, R"({"estado":"Rotacao"})");
    EXPECT_TRUE(pedir(p.porta(), "GET", "/").corpo.contains("<html"));
    // A body is refused, announced or in parts.
    EXPECT_EQ(pedir(p.porta(), "GET", "/figuras.json", "Content-Length: 5\r\n").status, 413);
    // A chunked body announces no length, so it has to be refused by this header alone and not by
    // a size limit.
    EXPECT_EQ(pedir(p.porta(), "GET", "/figuras.json", "Transfer-Encoding: chunked\r\n").status, 413);
}

// A player that has the figures gets 304 and no body; new figures, a new tag.
TEST(Publicador, IfNoneMatchWithTheFiguresTagIsAnsweredNotModified)
{
    Publicador p({}, QStringLiteral("9.9.9"));
    p.publicarFiguras(kFiguras, QDateTime::currentDateTime());
    const Resposta primeira = pedir(p.porta(), "GET", "/figuras.json");
    const QByteArray etag = primeira.campo("ETag");
    // HTTP writes an entity tag between quotes. The tag is sent back as received in the requests
    // below, so a malformed one ends the test here.
    ASSERT_TRUE(etag.startsWith('"') && etag.endsWith('"')) << etag.toStdString();
    // no-cache lets a player keep its copy but makes it ask before each use, and that question is
    // what a 304 can answer.
    EXPECT_EQ(primeira.campo("Cache-Control"), "no-cache");

    // The forms a client may send: the tag itself, the tag marked weak by W/ as a proxy may do,
    // the tag second in a list, and * for whatever is current.
    for (const QByteArray& seNenhum : {etag, "W/" + etag, "\"outra\", " + etag, QByteArray("*")}) {
        const Resposta r = pedir(p.porta(), "GET", "/figuras.json", "If-None-Match: " + seNenhum + "\r\n");
        EXPECT_EQ(r.status, 304) << seNenhum.toStdString();
        EXPECT_TRUE(r.corpo.isEmpty());
    }
    EXPECT_EQ(pedir(p.porta(), "GET", "/figuras.json", "If-None-Match: \"antiga\"\r\n").status, 200);

    QByteArray novas = kFiguras;
    // Only one digit changes, so the new body is as long as the old one: a tag made from the
    // length alone would stay the same and the player would keep the old figures.
    novas.replace("91.5", "91.6");
    p.publicarFiguras(novas, QDateTime::currentDateTime());
    const Resposta depois = pedir(p.porta(), "GET", "/figuras.json", "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(depois.status, 200);
    EXPECT_EQ(depois.corpo, novas);
    EXPECT_NE(depois.campo("ETag"), etag);
}

TEST(Publicador, WithAKeyEveryRouteAsksForIt)
{
    // The settings are the port, the address and the key, in that order.
    Publicador p({0, QStringLiteral("127.0.0.1"), QStringLiteral("s3gredo")}, QStringLiteral("9.9.9"));
    p.publicarFiguras(kFiguras, QDateTime::currentDateTime());
    // The key is compared whole: s3gred, one letter short, and s3gredoo, one letter long, are both
    // refused, as is an empty one. In the header only the Bearer scheme counts, so Basic with the
    // right key gets 401. An unknown route asked with the key gets 404.
    const struct {
        QByteArray caminho, cabecalho;
        int status;
    } casos[] = {
        {"/figuras.json", "", 401},
        {"/", "", 401},
        {"/metrics", "", 401},
        {"/figuras.json?chave=s3gredo", "", 200},
        {"/?chave=s3gredo", "", 200},
        {"/figuras.json?chave=s3gred", "", 401},
        {"/figuras.json?chave=s3gredoo", "", 401},
        {"/figuras.json?chave=", "", 401},
        {"/figuras.json", "Authorization: Bearer s3gredo\r\n", 200},
        {"/figuras.json", "Authorization: Bearer outro\r\n", 401},
        {"/figuras.json", "Authorization: Basic s3gredo\r\n", 401},
        {"/nada?chave=s3gredo", "", 404},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.caminho + " " + c.cabecalho).toStdString());
        const Resposta r = pedir(p.porta(), "GET", c.caminho, c.cabecalho);
        EXPECT_EQ(r.status, c.status);
        // The figures must be in the body exactly when the route is theirs and the answer is 200.
        // This checks both ways: a 401 carries none of them, and neither does the page at / when
        // it is served.
        EXPECT_EQ(r.corpo.contains("91.5"), c.status == 200 && c.caminho.startsWith("/figuras"));
        if (c.status == 401) {
            EXPECT_TRUE(r.campo("WWW-Authenticate").startsWith("Bearer"));
        }
    }
}

TEST(Publicador, TheMetricsSayTheRunsTheFailuresTheAgeAndTheVersion)
{
    Publicador p({}, QStringLiteral("9.9.9"));
    // The arguments are whether the run was complete, its seconds and its records. The seconds add
    // up over the runs of a kind, 0.5 + 0.25 = 0.75 for the two updates, while the records are
    // those of the last run alone, 9100 and not 18100.
    p.registrarExecucao(true, 12.5, 324000);
    p.registrarExecucao(false, 0.5, 9000);
    p.registrarExecucao(false, 0.25, 9100);
    p.registrarFalha(QStringLiteral("conexao"));
    p.registrarFalha(QStringLiteral("conexao"));
    // The time given is that of the figures, set 30 s back so that the age cannot pass by being
    // always zero.
    p.publicarFiguras(kFiguras, QDateTime::currentDateTime().addSecs(-30));
    const QByteArray m = pedir(p.porta(), "GET", "/metrics").corpo;
    // Each line is sought with its line break, so that a count of 2 is not found inside 24.
    for (const char* linha : {"tolvaneo_info{versao=\"9.9.9\"} 1", "tolvaneo_execucoes_total{tipo=\"completa\"} 1",
                              "tolvaneo_execucoes_total{tipo=\"atualizacao\"} 2",
                              "tolvaneo_execucao_segundos_total{tipo=\"atualizacao\"} 0.75",
                              "tolvaneo_ultima_execucao_registros{tipo=\"completa\"} 324000",
                              "tolvaneo_ultima_execucao_registros{tipo=\"atualizacao\"} 9100",
                              "tolvaneo_falhas_total{causa=\"conexao\"} 2", "# TYPE tolvaneo_falhas_total counter"})
        EXPECT_TRUE(m.contains(QByteArray(linha) + "\n")) << linha << "\n" << m.toStdString();
    // The line breaks on both sides keep the match to the sample itself, away from comment lines
    // that hold the same name.
    const QRegularExpression idade(QStringLiteral("\\ntolvaneo_figuras_idade_segundos (\\d+)\\n"));
    const auto a = idade.match(QString::fromLatin1(m));
    ASSERT_TRUE(a.hasMatch()) << m.toStdString();
    EXPECT_GE(a.captured(1).toInt(), 30);
    // Ten seconds are left for a slow machine between publishing and asking.
    EXPECT_LE(a.captured(1).toInt(), 40);
}

TEST(Publicador, AnAddressNotOfThisPcOrAPortTakenIsSaid)
{
    // A host name is not accepted as an address; the constructor reports it by throwing, so no
    // publisher is left half started.
    EXPECT_THROW(Publicador({0, QStringLiteral("servidor"), {}}, {}), std::runtime_error);
    // This one must live to the end of the test, since it is what keeps the port taken.
    Publicador primeiro({}, {});
    try {
        Publicador segundo({primeiro.porta(), {}, {}}, {});
        ADD_FAILURE() << "two publishers on one port";
    } catch (const std::runtime_error& e) {
        // The message has to carry the port's number, so that whoever reads it knows which one to
        // free or change.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::number(primeiro.porta()))) << e.what();
    }
}

// A 16 MiB header is refused, costing the publisher little memory; the
// figures are served the same after it.
TEST(Publicador, AHugeHeaderIsRefusedWithLittleMemory)
{
    Publicador p({}, {});
    p.publicarFiguras(kFiguras, QDateTime::currentDateTime());
    // Read after the figures are published, so that their own memory is not counted as growth.
    const long antes = rssKb();
    {
        // Sent 64 KiB at a time, so that what grows is the publisher's, not
        // a buffer of the client's.
        Conexao c(p.porta());
        bool aberta = c.enviar("GET /figuras.json HTTP/1.1\r\nHost: tela\r\nX-Enorme: ");
        const QByteArray pedaco(64 * 1024, 'a');
        // 256 pieces of 64 KiB make the 16 MiB. The loop ends at the first send that fails,
        // because a publisher that has already refused the header may have closed the connection.
        for (int i = 0; aberta && i < 256; ++i)
            aberta = c.enviar(pedaco); // the publisher may close before the end
        if (aberta)
            c.enviar("\r\n\r\n");
        // Either ending is accepted: an answer of the 4xx kind, or nothing at all when the
        // connection closed before one could be read.
        const QByteArray r = c.receber();
        EXPECT_TRUE(r.isEmpty() || r.startsWith("HTTP/1.1 4")) << r.left(40).toStdString();
    }
    const long crescimentoKb = rssKb() - antes;
    EXPECT_LT(crescimentoKb, 20 * 1024) << crescimentoKb << " kB";
    EXPECT_EQ(pedir(p.porta(), "GET", "/figuras.json").corpo, kFiguras);
}

// 300 idle connections, from one address or from ten: a client from
// another address is still served at once, and one address cannot hold
// more than its share.
TEST(Publicador, IdleConnectionsDoNotStopAnAnswer)
{
    Publicador p({}, {});
    p.publicarFiguras(kFiguras, QDateTime::currentDateTime());
    for (const int enderecos : {1, 10}) {
        SCOPED_TRACE(enderecos);
        // Holding the connections here keeps them open while the request below is timed; they
        // close at the end of each round, before the next one begins.
        std::vector<std::unique_ptr<Conexao>> ociosas;
        for (int i = 0; i < 300; ++i) {
            const QByteArray de = "127.0.0." + QByteArray::number(10 + i % enderecos);
            ociosas.push_back(std::make_unique<Conexao>(p.porta(), de.constData()));
            // The header stops in the middle of a line, so the publisher has a request begun but
            // none it can answer.
            ociosas.back()->enviar("GET /figuras.json HTTP/1.1\r\nHost: te"); // and nothing more
        }
        const auto inicio = std::chrono::steady_clock::now();
        const Resposta r = pedir(p.porta(), "GET", "/figuras.json", {}, "127.0.0.2");
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
        EXPECT_EQ(r.status, 200);
        EXPECT_LT(ms, 3000);
        if (enderecos == 1) {
            // Beyond its share the address's connections were closed at once.
            int fechadas = 0;
            for (auto& c : ociosas)
                fechadas += c->fechada(100);
            // The count is exact: those beyond the share are closed, and those within it must
            // still be open although they are idle.
            EXPECT_EQ(fechadas, 300 - int(Publicador::kConexoesPorEndereco));
        }
    }
}
