#include "calc/FormaConsultas.h"

#include "data/SqlQuery.h"

#include <QMap>

namespace {

// A column as the database compares it.
struct TipoChave {
    int tipo = 0, escala = 0, conjunto = -1, colacao = 0;
    bool visao = false;

    bool texto() const { return tipo == 14 || tipo == 37; }
    bool inteiro() const { return (tipo == 7 || tipo == 8 || tipo == 16 || tipo == 26) && escala == 0; }
};

// The joins the sub-selects make, each as (record's column, look-up column).
struct Juncao {
    const char* registro;
    const char* consulta;
};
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
QString motivo(const QMap<QString, TipoChave>& tipos, const Juncao& j)
{
    const QString a = QString::fromLatin1(j.registro), b = QString::fromLatin1(j.consulta);
    const auto ta = tipos.find(a), tb = tipos.find(b);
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
    if (ta->texto() != tb->texto())
        return QStringLiteral("%1 e %2 são de tipos diferentes").arg(a, b);
    if (ta->texto() && ta->conjunto != tb->conjunto)
        return QStringLiteral("%1 e %2 têm conjuntos de caracteres diferentes").arg(a, b);
    return {};
}

template <size_t N>
bool enxuta(const QMap<QString, TipoChave>& tipos, const Juncao (&juncoes)[N], const char* consulta,
            QStringList& motivos)
{
    for (const Juncao& j : juncoes)
        if (const QString m = motivo(tipos, j); !m.isEmpty()) {
            motivos << QStringLiteral("A consulta de %1 vai inteira ao servidor, com as subconsultas: %2.")
                           .arg(QString::fromUtf8(consulta), m);
            return false;
        }
    return true;
}

} // namespace

FormaConsultas lerFormaConsultas(SqlConnection& con)
{
    QMap<QString, TipoChave> tipos;
    SqlQuery q(&con);
    q.sql() = QStringList{
        QStringLiteral("select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE,"),
        QStringLiteral("  coalesce(f.RDB$FIELD_SCALE, 0), coalesce(f.RDB$CHARACTER_SET_ID, -1),"),
        QStringLiteral("  coalesce(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0),"),
        QStringLiteral("  case when r.RDB$VIEW_BLR is null then 0 else 1 end"),
        QStringLiteral("from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"),
        QStringLiteral("join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME"),
        QStringLiteral("where rf.RDB$RELATION_NAME in ('PRODUCAO_SETOR', 'CODCXUNIT', 'ITENSPV', 'SETOR', 'TABELA', "
                       "'PRODUTO_TEMPO')")};
    q.open();
    for (; !q.eof(); q.next())
        tipos.insert(q.value(0).asText() + QLatin1Char('.') + q.value(1).asText(),
                     TipoChave{int(q.value(2).asInteger()), int(q.value(3).asInteger()), int(q.value(4).asInteger()),
                               int(q.value(5).asInteger()), q.value(6).asInteger() != 0});
    q.close();
    FormaConsultas f;
    f.producaoEnxuta = enxuta(tipos, kProducao, "produção", f.motivos);
    f.etiquetasEnxutas = enxuta(tipos, kEtiquetas, "etiquetas", f.motivos);
    return f;
}
