/*
 * Decides, from the column types read off the database, which statements may leave their look-up
 * joins to the program and whether the program may also group the labels. The types are read once
 * into a map, and each join is tested against it by motivo, which answers with an empty string or
 * a reason in Portuguese. enxuta runs a statement's joins through that test and turns the first
 * failure into a sentence for motivos. The label grouping asks more of its key columns, so it is
 * tried only after the label joins have passed.
 */
#include "calc/FormaConsultas.h"

#include "calc/TiposColunas.h"
#include "data/Charset.h"

#include <optional>
#include <utility>

namespace {

// The joins the sub-selects make, each as (record's column, look-up column).
struct Juncao {
    const char* registro;
    const char* consulta;
};
// The sector is listed twice because it is matched against two look-up tables, and each pair of
// columns must pass by itself.
const Juncao kProducao[] = {
    {"PRODUCAO_SETOR.SETOR_PS", "SETOR.COD_SE"},
    {"PRODUCAO_SETOR.FUNCIONAR_PS", "TABELA.COD_TA"},
    {"ITENSPV.PROD_IT", "PRODUTO_TEMPO.PRODUTO_PT"},
    {"PRODUCAO_SETOR.SETOR_PS", "PRODUTO_TEMPO.SETOR_PT"},
};
const Juncao kEtiquetas[] = {
    {"CODCXUNIT.SETOR_CX", "SETOR.COD_SE"},
    {"CODCXUNIT.FUNCIONARIO_CX", "TABELA.COD_TA"},
    {"CODCXUNIT.PROD_CX", "PRODUTO_TEMPO.PRODUTO_PT"},
    {"CODCXUNIT.SETOR_CX", "PRODUTO_TEMPO.SETOR_PT"},
};

// Why a join cannot be made in memory; empty when it can.
QString motivo(const QMap<QString, TipoColuna>& tipos, const Juncao& j)
{
    const QString a = QString::fromLatin1(j.registro), b = QString::fromLatin1(j.consulta);
    const auto ta = tipos.find(a), tb = tipos.find(b);
    // When both columns are missing, only the record's one is named.
    if (ta == tipos.end() || tb == tipos.end())
        return QStringLiteral("%1 não foi encontrada").arg(ta == tipos.end() ? a : b);
    for (const auto& [nome, t] : {std::pair(a, *ta), std::pair(b, *tb)}) {
        if (t.visao)
            return QStringLiteral("%1 vem de uma visão").arg(nome);
        // Collation 0 is the character set's own, which compares the
        // characters themselves; OCTETS pads with zeros, not blanks.
        if (t.texto() && (t.colacao != 0 || t.conjunto == 1))
            return QStringLiteral("%1 tem uma collation que compara de outro modo").arg(nome);
        if (!t.texto() && !t.inteiro())
            return QStringLiteral("%1 não é texto nem número inteiro").arg(nome);
    }
    // Past the loop each column is text or a whole number, so a difference here means one of each.
    if (ta->texto() != tb->texto())
        return QStringLiteral("%1 e %2 são de tipos diferentes").arg(a, b);
    if (ta->texto() && ta->conjunto != tb->conjunto)
        return QStringLiteral("%1 e %2 têm conjuntos de caracteres diferentes").arg(a, b);
    return {};
}

// N is deduced from the array, so a join added to a list is tested without a count to update.
template <size_t N>
bool enxuta(const QMap<QString, TipoColuna>& tipos, const Juncao (&juncoes)[N], const char* consulta,
            QStringList& motivos)
{
    for (const Juncao& j : juncoes)
        if (const QString m = motivo(tipos, j); !m.isEmpty()) {
            motivos << QStringLiteral("A consulta de %1 vai inteira ao servidor, com as subconsultas: %2.")
                           .arg(QString::fromUtf8(consulta), m);
            // Stopping at the first failing join keeps motivos to one sentence per statement.
            return false;
        }
    return true;
}

// How the program orders a label key column as the database does; none when
// it cannot.
std::optional<OrdemColuna> ordemDe(const QMap<QString, TipoColuna>& tipos, const char* nome)
{
    const auto t = tipos.find(QString::fromLatin1(nome));
    if (t == tipos.end() || t->visao)
        return std::nullopt;
    if (t->inteiro())
        return OrdemColuna{OrdemColuna::Inteiro, 0};
    if (!t->texto() || t->colacao != 0)
        return std::nullopt;
    switch (t->conjunto) {
    case fb::CsWin1252:
    case fb::CsIso8859_1:
        return OrdemColuna{OrdemColuna::TextoBytes, unsigned(t->conjunto)};
    case fb::CsUtf8:
        return OrdemColuna{OrdemColuna::TextoUnicode, unsigned(t->conjunto)};
    // A join between two columns of some other character set can pass motivo and still end here:
    // the labels then go without sub-selects but are not grouped by the program.
    default:
        return std::nullopt;
    }
}

// The labels grouped by the program: every key column in an order it
// reproduces, and the moment a date or a timestamp.
bool etiquetasNoPrograma(const QMap<QString, TipoColuna>& tipos, OrdemEtiquetas& ordem)
{
    const auto dia = tipos.find(QStringLiteral("CODCXUNIT.DTBAIXA_CX"));
    if (dia == tipos.end() || dia->visao || (dia->codigo != 35 && dia->codigo != 12))
        return false;
    // PROG_CX and FICHA_CX take part in no join of kEtiquetas, so this is their only check.
    std::pair<const char*, OrdemColuna*> colunas[] = {
        {"CODCXUNIT.PROG_CX", &ordem.prog},     {"CODCXUNIT.FICHA_CX", &ordem.ficha},
        {"CODCXUNIT.SETOR_CX", &ordem.setor},   {"CODCXUNIT.FUNCIONARIO_CX", &ordem.funcionario},
        {"CODCXUNIT.PROD_CX", &ordem.prod},
    };
    for (auto& [nome, destino] : colunas) {
        const std::optional<OrdemColuna> o = ordemDe(tipos, nome);
        // Columns already passed keep their order in ordem, so ordem is meaningful only when the
        // result is true.
        if (!o)
            return false;
        *destino = *o;
    }
    return true;
}

} // namespace

FormaConsultas lerFormaConsultas(SqlConnection& con)
{
    // Every table named in a join or a label key has to be listed here, since motivo and ordemDe
    // refuse a column absent from the map.
    const QMap<QString, TipoColuna> tipos = lerTiposColunas(
        con, {QStringLiteral("PRODUCAO_SETOR"), QStringLiteral("CODCXUNIT"), QStringLiteral("ITENSPV"),
              QStringLiteral("SETOR"), QStringLiteral("TABELA"), QStringLiteral("PRODUTO_TEMPO")});
    FormaConsultas f;
    f.producaoEnxuta = enxuta(tipos, kProducao, "produção", f.motivos);
    f.etiquetasEnxutas = enxuta(tipos, kEtiquetas, "etiquetas", f.motivos);
    f.etiquetasNoPrograma = f.etiquetasEnxutas && etiquetasNoPrograma(tipos, f.ordemEtiquetas);
    // A failure of this extra join only turns grupoEnxuto off; its reason is dropped, as neither
    // statement is sent whole because of it.
    f.grupoEnxuto = f.producaoEnxuta && f.etiquetasEnxutas &&
                    motivo(tipos, {"SETOR.SETOR_AGRUP_SE", "PRODUTO_TEMPO.SETOR_PT"}).isEmpty();
    return f;
}
