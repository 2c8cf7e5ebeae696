/*
 * Reads the published JSON document back into figures, state and targets, all or nothing. The
 * small readers each fetch one key and check its type through exigir(), which throws Invalido with
 * the key's name. lerFigurasPublicadas() fills a local result, and its one catch turns the
 * exception into erro and nullopt, so a caller does not see a partly filled result.
 */
#include "app/FigurasPublicadas.h"

#include "data/DayNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// What is wrong with the document, said once.
struct Invalido : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives back the value it was passed, so check and conversion fit in one expression; the reference
// must not outlive that argument. Calls with {} use the check alone.
const QJsonValue& exigir(const QJsonValue& v, bool ok, const char* oQue)
{
    if (!ok)
        throw Invalido(oQue);
    return v;
}

QString texto(const QJsonObject& o, const char* chave)
{
    // A missing key yields an undefined value, which fails the type check just as a wrong type
    // does.
    const QJsonValue v = o.value(QLatin1String(chave));
    return exigir(v, v.isString(), chave).toString();
}

double numero(const QJsonObject& o, const char* chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    exigir(v, v.isDouble() && std::isfinite(v.toDouble()), chave);
    return v.toDouble();
}

std::optional<double> numeroOuNulo(const QJsonValue& v, const char* chave)
{
    // Null is a valid "no figure", but a missing key is undefined, not null, and is refused below.
    if (v.isNull())
        return std::nullopt;
    exigir(v, v.isDouble() && std::isfinite(v.toDouble()), chave);
    return v.toDouble();
}

bool simNao(const QJsonObject& o, const char* chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    return exigir(v, v.isBool(), chave).toBool();
}

QJsonArray lista(const QJsonObject& o, const char* chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    return exigir(v, v.isArray(), chave).toArray();
}

QJsonObject objeto(const QJsonValue& v, const char* oQue)
{
    return exigir(v, v.isObject(), oQue).toObject();
}

} // namespace

std::optional<FigurasPublicadas> lerFigurasPublicadas(const QByteArray& json, QString& erro)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject()) {
        erro = QStringLiteral("figuras.json não é um documento JSON (%1)").arg(e.errorString());
        return std::nullopt;
    }
    try {
        const QJsonObject o = doc.object();
        FigurasPublicadas p;
        const QDate dia = QDate::fromString(texto(o, "dia_leitura"), Qt::ISODate);
        exigir({}, dia.isValid(), "dia_leitura");
        p.figuras.dia = daynum::fromDate(dia);
        p.estado.geradoEm = QDateTime::fromString(texto(o, "gerado_em"), Qt::ISODate);
        exigir({}, p.estado.geradoEm.isValid(), "gerado_em");
        p.estado.sequencia = qint64(numero(o, "sequencia"));
        // Clamped before the conversion, so the result fits an int: -5 becomes 0 and 1e9 becomes
        // 10000000.
        p.estado.cicloSegundos = int(std::clamp(numero(o, "ciclo_segundos"), 0.0, 1e7));
        p.estado.dadosAntigos = simNao(o, "dados_antigos");
        // The key must be there even when there is no reason: null leaves motivo empty, while a
        // missing key fails the string check.
        if (const QJsonValue m = o.value(QLatin1String("motivo")); !m.isNull())
            p.estado.motivo = exigir(m, m.isString(), "motivo").toString();
        p.figuras.calculo.periodoMes = simNao(o, "periodo_mes");
        p.figuras.setoresPorValor = simNao(o, "setores_por_valor");
        // Taken as they come, without chaveCodigo(): the publisher stored them as keys, in the
        // form setorExiste() looks up.
        for (const QJsonValue& s : lista(o, "setores_existentes"))
            p.figuras.setoresExistentes.insert(exigir(s, s.isString(), "setores_existentes").toString());
        for (const QJsonValue& v : lista(o, "paginas")) {
            const QJsonObject po = objeto(v, "paginas");
            PaginaSetor pagina;
            pagina.codigo = texto(po, "codigo");
            pagina.nome = texto(po, "nome");
            pagina.ordem = int(numero(po, "ordem"));
            pagina.diario = numero(po, "diario");
            pagina.mensal = numero(po, "mensal");
            pagina.deixados = int(numero(po, "deixados"));
            // Each page gets an entry, empty when it has no target. Done before the page is moved
            // away below.
            p.metas.insert(pagina.codigo, numeroOuNulo(po.value(QLatin1String("meta")), "meta"));
            for (const QJsonValue& d : lista(po, "tendencia"))
                pagina.tendencia.push_back(numeroOuNulo(d, "tendencia"));
            // A day is known by its place in the list, the last being the reading day, so a
            // shorter or longer list would shift the figures to other days.
            exigir({}, pagina.tendencia.size() == size_t(Figuras::kDiasTendencia), "tendencia");
            for (const QJsonValue& fv : lista(po, "funcionarios")) {
                const QJsonObject fo = objeto(fv, "funcionarios");
                LinhaSetorFuncionario l;
                // The employee entries do not carry the sector; it comes from the page around
                // them.
                l.setor = pagina.codigo;
                l.funcionario = texto(fo, "funcionario");
                l.nomeFuncionario = texto(fo, "nome");
                l.ausenteNoDia = simNao(fo, "ausente");
                l.mediaEficiencia = numeroOuNulo(fo.value(QLatin1String("diario")), "diario");
                l.mediaEficienciaMes = numero(fo, "mensal");
                pagina.funcionarios.push_back(std::move(l));
            }
            p.figuras.setores.push_back(std::move(pagina));
        }
        return p;
    } catch (const Invalido& falta) {
        // what() is the key that failed, so a bad target names "meta" in the message.
        erro = QStringLiteral("figuras.json sem \"%1\" como o programa o escreve").arg(QString::fromUtf8(falta.what()));
        return std::nullopt;
    }
}
