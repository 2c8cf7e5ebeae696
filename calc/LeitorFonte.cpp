/*
 * Reads rows of an open query as records and can store them compactly for a later pass.
 * LeitorFonte binds references to the query's values once, at construction; ler() then converts
 * the current row into a single reused record. Time, sector name, order and employee name come
 * from the statement's columns or, given look-up tables, from procurar. RegistrosGuardados copies
 * what it is handed, numbering each distinct text, so its records outlive the reader's next row.
 */
#include "calc/LeitorFonte.h"

#include "calc/RegraExpediente.h"
#include "calc/TabelasConsulta.h"
#include "data/DatabaseError.h"
#include "data/FbValue.h"
#include "data/SqlQuery.h"

#include <cstring>
#include <limits>

namespace {

bool igual(const QString& a, const QString& b)
{
    // Sizes first, then the shared buffer (copies of one QString point to the same data), and only
    // then the characters themselves.
    return a.size() == b.size() &&
           (a.constData() == b.constData() ||
            std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0);
}

} // namespace

const fb::Value& colunaFonte(SqlQuery& q, const char* nome)
{
    // Static because callers keep the returned reference long after the call.
    static const fb::Value nenhuma;
    return nome ? q.value(q.columnIndex(QString::fromLatin1(nome))) : nenhuma;
}

Procurados procurar(const TabelasConsulta& consultas, const fb::Value& setor, const fb::Value& funcionario,
                    const fb::Value& produto)
{
    static const fb::Value nenhum;
    const TabelasConsulta::Setor* s = consultas.setor(setor);
    const fb::Value* nome = consultas.nomeFuncionario(funcionario);
    const fb::Value* tempo = consultas.tempo(produto, setor);
    // A look-up that finds nothing points to the static null value, so ler() can dereference all
    // four without testing them.
    return {tempo ? tempo : &nenhum, s ? &s->nome : &nenhum, s ? &s->ordem : &nenhum, nome ? nome : &nenhum};
}

std::int32_t ordemSetor(const fb::Value& ordem)
{
    const std::int64_t n = ordem.asInteger();
    // Checked in 64 bits before narrowing: 2147483648 would not fit and throws instead of turning
    // into another order.
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        throw fb::ConversionError(std::string(sourcesql::kOrdemSetor) + " out of range for an integer");
    return std::int32_t(n);
}

// The values are the query's own objects, the same from row to row.
LeitorFonte::LeitorFonte(SqlQuery& q, const ColunasFonte& c, const TabelasConsulta* consultas)
    : date_(colunaFonte(q, c.dateTime)), setor_(colunaFonte(q, c.setor)), funcionario_(colunaFonte(q, c.funcionario)),
      qtde_(colunaFonte(q, c.qtde)), prod_(colunaFonte(q, c.prod)), hora_(colunaFonte(q, c.horaSaida)),
      tempo_(colunaFonte(q, consultas ? nullptr : sourcesql::kTempo)),
      nomeSetor_(colunaFonte(q, consultas ? nullptr : sourcesql::kNomeSetor)),
      ordem_(colunaFonte(q, consultas ? nullptr : sourcesql::kOrdemSetor)),
      nomeFuncionario_(colunaFonte(q, consultas ? nullptr : sourcesql::kNomeFuncionario)), prog_(colunaFonte(q, c.prog)),
      ficha_(colunaFonte(q, c.ficha)), produtoDoTempo_(colunaFonte(q, consultas ? c.produtoDoTempo : nullptr)),
      consultas_(consultas), temTicket_(c.prog != nullptr)
{
}

const RegistroFonte& LeitorFonte::ler()
{
    // The statement's own columns, or what its sub-selects would have given.
    const Procurados p = consultas_ ? procurar(*consultas_, setor_, funcionario_, produtoDoTempo_)
                                    : Procurados{&tempo_, &nomeSetor_, &ordem_, &nomeFuncionario_};
    // Converted before anything else is stored: if it throws, r_ still holds the previous record's
    // fields.
    r_.ordem = ordemSetor(*p.ordemSetor);
    r_.dateTime = date_.asDateTime();
    r_.qtde = qtde_.asFloat();
    r_.tempo = p.tempo->asFloat();
    r_.setor = &setor_.asText(texto_[0]);
    r_.funcionario = &funcionario_.asText(texto_[1]);
    r_.prod = &prod_.asText(texto_[2]);
    // The exit clock as "hh:mm" whatever its type (TIME reads "hh:mm:ss"):
    // the overtime window compares it as text.
    const QString& hora = hora_.asText(texto_[3]);
    if (hora.size() == 5 && hora[2] == QLatin1Char(':')) {
        r_.horaSaida = &hora;
    } else {
        // "07:05:30" becomes "07:05". The result is complete before it is assigned, so hora may
        // itself refer to texto_[3].
        texto_[3] = regra::relogio(hora);
        r_.horaSaida = &texto_[3];
    }
    r_.nomeSetor = &p.nomeSetor->asText(texto_[4]);
    r_.nomeFuncionario = &p.nomeFuncionario->asText(texto_[5]);
    return r_;
}

QString LeitorFonte::ticket() const
{
    // The flag is needed because joining two empty values would still give "/", which guardar
    // would keep as a ticket.
    return temTicket_ ? prog_.asText() + QLatin1Char('/') + ficha_.asText() : QString();
}

std::int32_t RegistrosGuardados::numero(int coluna, const QString& texto)
{
    // Records come in runs of the same sector and employee: the column's
    // last text is looked at first.
    std::int32_t& ultimo = ultimo_[coluna];
    // -1 means the column has had no text yet. Numbers are shared by all columns, so a text seen
    // in two of them has one number.
    if (ultimo >= 0 && igual(textos_[size_t(ultimo)], texto))
        return ultimo;
    auto it = numeros_.constFind(texto);
    if (it == numeros_.cend()) {
        // The number is the index the push_back below will give the text: with 3 texts held, the
        // new one gets 3. The two steps must stay together.
        it = numeros_.insert(texto, std::int32_t(textos_.size()));
        textos_.push_back(texto);
    }
    return ultimo = it.value();
}

void RegistrosGuardados::guardar(const RegistroFonte& r, const QString& ticket)
{
    Registro g{r.dateTime, r.qtde, r.tempo, r.ordem, {}};
    // The same order as the list in percorrer, which puts the texts back by position.
    const QString* campos[6] = {r.setor, r.funcionario, r.prod, r.horaSaida, r.nomeSetor, r.nomeFuncionario};
    for (int c = 0; c < 6; ++c)
        g.texto[c] = numero(c, *campos[c]);
    // Must come before the record is added, as size() is then the index the record will get.
    // Indexes therefore rise, and percorrer can match tickets with one advancing position.
    if (!ticket.isEmpty())
        tickets_.emplace_back(registros_.size(), ticket);
    registros_.push_back(g);
}
