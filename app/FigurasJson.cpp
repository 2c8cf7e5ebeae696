/*
 * Writes the figures and their state as the compact JSON document that lerFigurasPublicadas()
 * reads back. figurasJson() builds the object, with pagina() making each sector's entry and
 * numero() the values that may be missing, and then joins the ready-made tables to the text. The
 * reader refuses a document when a key it reads is missing or of another type, so names and types
 * here must change together with it.
 */
#include "app/FigurasJson.h"

#include "app/Configuracoes.h"
#include "app/Figuras.h"
#include "data/DayNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Null keeps "no figure" apart from a real 0; numeroOuNulo() turns it back into an empty optional.
QJsonValue numero(const std::optional<double>& v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonObject pagina(const PaginaSetor& p, const ValoresAjuste& ajustes, bool porValor)
{
    QJsonArray dias;
    for (const std::optional<double>& d : p.tendencia)
        dias.append(numero(d));
    QJsonArray funcionarios;
    // An absent employee's diario goes out as null even if the row holds a figure.
    for (const LinhaSetorFuncionario& l : p.funcionarios)
        funcionarios.append(QJsonObject{
            {QStringLiteral("funcionario"), l.funcionario},
            {QStringLiteral("nome"), l.nomeFuncionario},
            {QStringLiteral("diario"), l.ausenteNoDia ? QJsonValue(QJsonValue::Null) : numero(l.mediaEficiencia)},
            {QStringLiteral("mensal"), l.mediaEficienciaMes},
            {QStringLiteral("ausente"), l.ausenteNoDia},
        });
    // The target is worked out here from the publisher's settings, so the receiving screen gets it
    // with the page; a sector without one has null.
    return QJsonObject{
        {QStringLiteral("codigo"), p.codigo},
        {QStringLiteral("nome"), p.nome},
        {QStringLiteral("ordem"), p.ordem},
        {QStringLiteral("diario"), p.diario},
        {QStringLiteral("mensal"), p.mensal},
        {QStringLiteral("meta"), numero(metaDoSetor(ajustes, p.codigo, porValor))},
        {QStringLiteral("deixados"), p.deixados},
        {QStringLiteral("tendencia"), dias},
        {QStringLiteral("funcionarios"), funcionarios},
    };
}

} // namespace

QByteArray figurasJson(const Figuras& f, const ValoresAjuste& ajustes, const EstadoFiguras& estado)
{
    QJsonArray paginas;
    for (const PaginaSetor& p : f.setores)
        paginas.append(pagina(p, ajustes, f.setoresPorValor));
    QStringList existentes(f.setoresExistentes.cbegin(), f.setoresExistentes.cend());
    // QSet keeps no order of its own; sorting makes the same codes give the same text.
    existentes.sort();
    const QJsonObject o{
        {QStringLiteral("versao"), versaoPrograma()},
        // With its offset: a browser in another time zone reads the same moment.
        {QStringLiteral("gerado_em"),
         estado.geradoEm.toOffsetFromUtc(estado.geradoEm.offsetFromUtc()).toString(Qt::ISODate)},
        {QStringLiteral("dia_leitura"), daynum::toDate(daynum::datePart(f.dia)).toString(Qt::ISODate)},
        {QStringLiteral("sequencia"), estado.sequencia},
        {QStringLiteral("ciclo_segundos"), estado.cicloSegundos},
        {QStringLiteral("dados_antigos"), estado.dadosAntigos},
        {QStringLiteral("motivo"), estado.motivo.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(estado.motivo)},
        {QStringLiteral("periodo_mes"), f.calculo.periodoMes},
        {QStringLiteral("setores_por_valor"), f.setoresPorValor},
        {QStringLiteral("setores_existentes"), QJsonArray::fromStringList(existentes)},
        {QStringLiteral("paginas"), paginas},
    };
    QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    if (f.tabelas) {
        // The tables are already JSON text, so they are joined without being parsed again: the
        // closing brace is cut and put back after them, {"a":1} becoming
        // {"a":1,"setores":[...],"setor_func":[...]}. The comma is right because the object above
        // has members.
        json.chop(1);
        json += ',' + *f.tabelas + '}';
    }
    return json;
}
