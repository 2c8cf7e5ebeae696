/*
 * Turns single label rows into counted records, ordered in memory. ler packs each row into a
 * moment and five value numbers from Coluna::numero; agrupar swaps the numbers for ranks in the
 * database's order, sorts the labels and counts the groups, which percorrer then hands out through
 * registro. Every ler must come before agrupar, and percorrer after it, because it merges only
 * neighbouring labels. The query's values are used by ler alone, so the query may be closed before
 * agrupar, but the look-up tables must outlive the walk.
 */
#include "calc/EtiquetasAgrupadas.h"

#include "calc/RegraExpediente.h"
#include "data/Charset.h"
#include "data/DatabaseError.h"
#include "data/SqlQuery.h"

#include <algorithm>
#include <numeric>

namespace {

// A text's code points, for the UTF8 order.
std::u32string pontos(const QString& t)
{
    // QString compares UTF-16 units, which would put a character above U+FFFF, stored as
    // surrogates from 0xD800, before U+E000. Whole code points keep their numeric order.
    const QList<uint> ucs = t.toUcs4();
    return std::u32string(ucs.begin(), ucs.end());
}

// a < b, both padded with blanks to the longer's length.
bool menorComBrancos(const std::u32string& a, const std::u32string& b)
{
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // With the padding 'AB' equals 'AB ', while 'AB' followed by a tab (9) sorts before plain
        // 'AB', whose blank is 32.
        const char32_t x = i < a.size() ? a[i] : U' ', y = i < b.size() ? b[i] : U' ';
        if (x != y)
            return x < y;
    }
    return false;
}

} // namespace

EtiquetasAgrupadas::EtiquetasAgrupadas(SqlQuery& q, const OrdemEtiquetas& ordem, const TabelasConsulta& consultas)
    : dtBaixa_(colunaFonte(q, sourcesql::kEstagios[2].dateTime)), consultas_(consultas)
{
    const ColunasFonte& c = sourcesql::kEstagios[2];
    const char* nomes[NColunas] = {c.prog, c.ficha, c.setor, c.funcionario, c.prod};
    const OrdemColuna ordens[NColunas] = {ordem.prog, ordem.ficha, ordem.setor, ordem.funcionario, ordem.prod};
    for (int i = 0; i < NColunas; ++i) {
        // The pointer stays bound to the query's current row, so ler finds no column by name
        // again.
        colunas_[i].valor = &colunaFonte(q, nomes[i]);
        colunas_[i].ordem = ordens[i];
    }
    semHora_ = regra::relogio(fb::Value().asText());
}

// Null is 0 and any other value its index in valores: reading 5, 7, 5 gives 1, 2, 1.
std::int32_t EtiquetasAgrupadas::Coluna::numero(const fb::Value& v)
{
    if (v.isNull())
        return 0;
    const bool inteiro = ordem.tipo == OrdemColuna::Inteiro;
    if (inteiro != (v.kind() == fb::Value::Kind::Integer) || (!inteiro && v.kind() != fb::Value::Kind::Text))
        throw fb::ConversionError("a unit label's key is not of its column's declared type");
    // Labels come in runs of the same sector, employee and product.
    if (ultimo > 0) {
        const fb::Value& u = valores[size_t(ultimo)];
        if (inteiro ? u.asInteger() == v.asInteger() : u.asText() == v.asText())
            return ultimo;
    }
    // The number a value not met yet would take. Those already given are all smaller, so n equals
    // novo only after an insertion, and only then does valores grow.
    const auto novo = std::int32_t(valores.size());
    std::int32_t n;
    if (inteiro) {
        auto it = inteiros.constFind(v.asInteger());
        n = it != inteiros.cend() ? it.value() : *inteiros.insert(v.asInteger(), novo);
    } else {
        auto it = textos.constFind(v.asText());
        n = it != textos.cend() ? it.value() : *textos.insert(v.asText(), novo);
    }
    if (n == novo)
        valores.push_back(v);
    return ultimo = n;
}

void EtiquetasAgrupadas::ler()
{
    Etiqueta e;
    e.dtBaixa = dtBaixa_.asDateTime();
    for (int i = 0; i < NColunas; ++i)
        e.chave[i] = colunas_[i].numero(*colunas_[i].valor);
    etiquetas_.push_back(e);
}

// The values by the database's order: each one's number becomes its rank
// (0 stays null, first), equal values one rank.
void EtiquetasAgrupadas::ordenarValores(Coluna& c)
{
    // Slot 0 holds the null, so n is at least 1 and ids is merely empty when the column had no
    // other value.
    const size_t n = c.valores.size();
    std::vector<std::int32_t> ids(n - 1);
    std::iota(ids.begin(), ids.end(), 1);
    std::vector<QByteArray> bytes;
    std::vector<std::u32string> unicode;
    // The sort keys are converted once for each distinct value, not at every comparison.
    if (c.ordem.tipo == OrdemColuna::TextoBytes) {
        bytes.resize(n);
        const bool latin1 = c.ordem.conjunto == fb::CsIso8859_1 || c.ordem.conjunto == fb::CsAscii;
        for (size_t i = 1; i < n; ++i)
            bytes[i] = latin1 ? c.valores[i].asText().toLatin1() : fb::toWindows1252(c.valores[i].asText());
    } else if (c.ordem.tipo == OrdemColuna::TextoUnicode) {
        unicode.resize(n);
        for (size_t i = 1; i < n; ++i)
            unicode[i] = pontos(c.valores[i].asText());
    }
    const auto menor = [&](std::int32_t a, std::int32_t b) {
        switch (c.ordem.tipo) {
        case OrdemColuna::Inteiro:
            return c.valores[size_t(a)].asInteger() < c.valores[size_t(b)].asInteger();
        case OrdemColuna::TextoBytes:
            return bytes[size_t(a)] < bytes[size_t(b)];
        case OrdemColuna::TextoUnicode:
            return menorComBrancos(unicode[size_t(a)], unicode[size_t(b)]);
        }
        return false;
    };
    std::sort(ids.begin(), ids.end(), menor);
    // Values 30, 10, 20 numbered 1, 2, 3 sort as ids 2, 3, 1, so rank[1] is 3, rank[2] is 1 and
    // rank[3] is 2. Neighbours that compare equal, such as 'AB' and 'AB ' in a Unicode column,
    // share a rank, and the one sorted first stands for both.
    std::vector<std::int32_t> rank(n, 0);
    std::vector<fb::Value> valores{fb::Value()};
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i == 0 || menor(ids[i - 1], ids[i]))
            valores.push_back(c.valores[size_t(ids[i])]);
        rank[size_t(ids[i])] = std::int32_t(valores.size() - 1);
    }
    c.valores = std::move(valores);
    // These map values to the old numbers, which no longer index valores.
    c.textos.clear();
    c.inteiros.clear();
    // A column's place in colunas_ is also its place in chave, so c must be an element of that
    // array.
    const auto i = &c - colunas_;
    for (Etiqueta& e : etiquetas_)
        e.chave[i] = rank[size_t(e.chave[i])];
}

std::int64_t EtiquetasAgrupadas::agrupar()
{
    for (Coluna& c : colunas_)
        ordenarValores(c);
    // The moment ranks between sector and employee, hence no single loop over the keys. Comparing
    // whole numbers is enough because they are ranks by now.
    std::sort(etiquetas_.begin(), etiquetas_.end(), [](const Etiqueta& a, const Etiqueta& b) {
        for (int i : {int(Prog), int(Ficha), int(Setor)})
            if (a.chave[i] != b.chave[i])
                return a.chave[i] < b.chave[i];
        if (a.dtBaixa != b.dtBaixa)
            return a.dtBaixa < b.dtBaixa;
        if (a.chave[Funcionario] != b.chave[Funcionario])
            return a.chave[Funcionario] < b.chave[Funcionario];
        return a.chave[Prod] < b.chave[Prod];
    });
    std::int64_t registros = 0;
    for (size_t i = 0; i < etiquetas_.size(); ++i)
        if (i == 0 || !mesmaChave(etiquetas_[i - 1], etiquetas_[i]))
            ++registros;
    return registros;
}

bool EtiquetasAgrupadas::mesmaChave(const Etiqueta& a, const Etiqueta& b)
{
    // Holds for the database's idea of equality only once the numbers are ranks; before that, 'AB'
    // and 'AB ' would still differ.
    return a.dtBaixa == b.dtBaixa && std::equal(std::begin(a.chave), std::end(a.chave), std::begin(b.chave));
}

// Refills the one record r_ and its text buffers, so what it returns is good only until the next
// call.
const RegistroFonte& EtiquetasAgrupadas::registro(const Etiqueta& e, std::int64_t quantas)
{
    const fb::Value& setor = colunas_[Setor].valores[size_t(e.chave[Setor])];
    const fb::Value& funcionario = colunas_[Funcionario].valores[size_t(e.chave[Funcionario])];
    const fb::Value& prod = colunas_[Prod].valores[size_t(e.chave[Prod])];
    // What the grouped statement's sub-selects would have given.
    const Procurados p = procurar(consultas_, setor, funcionario, prod);
    r_.ordem = ordemSetor(*p.ordemSetor);
    r_.dateTime = e.dtBaixa;
    r_.qtde = fb::Value::integer(quantas).asFloat();
    r_.tempo = p.tempo->asFloat();
    r_.setor = &setor.asText(texto_[0]);
    r_.funcionario = &funcionario.asText(texto_[1]);
    r_.prod = &prod.asText(texto_[2]);
    r_.horaSaida = &semHora_;
    r_.nomeSetor = &p.nomeSetor->asText(texto_[4]);
    r_.nomeFuncionario = &p.nomeFuncionario->asText(texto_[5]);
    return r_;
}

QString EtiquetasAgrupadas::ticket() const
{
    // percorrer sets atual_ before each record and clears it when the walk completes.
    if (!atual_)
        return {};
    return colunas_[Prog].valores[size_t(atual_->chave[Prog])].asText() + QLatin1Char('/') +
           colunas_[Ficha].valores[size_t(atual_->chave[Ficha])].asText();
}
