#pragma once

// The computed tables' columns, each declared once: its name, type and room,
// the typed row's member that holds it, the module's field member that
// reaches it, and the role it plays. The tables' fields, the reading and
// writing of typed rows, the employee filter and --report follow from here.
#include "calc/AcumulacaoTempos.h"
#include "calc/LinhasEficiencia.h"
#include "calc/TdmMarvessa.h"
#include "data/WorkField.h"

#include <QStringList>

#include <optional>
#include <cstddef>
#include <type_traits>

// Which code a field holds: such a field compares by value when the
// database keeps that code in a numeric column.
enum class CodigoCampo { Nenhum, Setor, Funcionario };

template <class Linha>
struct Campo {
    const char* nome;
    FieldType tipo;
    int tamanho; // texts: the most characters kept
    Cell (*ler)(const Linha&);          // the row's value, as the table stores it
    void (*por)(Linha&, const Cell&);   // a stored value into the row
    WorkField* TdmMarvessa::*campo;     // the module's member for the field, if it has one
    CodigoCampo codigo = CodigoCampo::Nenhum;
    bool chave = false; // part of the row's key (found by locate)
    // A name whose room is the declared length of this column of the
    // production statement, when the open statement declares one.
    const char* tamanhoDaColuna = nullptr;
};

namespace campos {

// The member reached from a row through a path of members.
template <auto M, auto... Ms, class T>
constexpr auto& membro(T& l)
{
    if constexpr (sizeof...(Ms) == 0)
        return l.*M;
    else
        return membro<Ms...>(l.*M);
}

template <class T>
Cell comoCelula(const T& v)
{
    if constexpr (std::is_same_v<T, std::optional<double>>)
        return v ? Cell(*v) : Cell();
    else if constexpr (std::is_integral_v<T>)
        return std::int64_t(v);
    else
        return v;
}

inline double comoNumero(const Cell& c)
{
    if (const auto* d = std::get_if<double>(&c))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&c))
        return double(*i);
    return 0;
}

template <class T>
void deCelula(T& v, const Cell& c)
{
    if constexpr (std::is_same_v<T, QString>) {
        const auto* s = std::get_if<QString>(&c);
        v = s ? *s : QString();
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        v = cellIsNull(c) ? std::nullopt : std::optional<double>(comoNumero(c));
    } else if constexpr (std::is_integral_v<T>) {
        const auto* i = std::get_if<std::int64_t>(&c);
        v = T(i ? *i : std::int64_t(comoNumero(c)));
    } else {
        v = comoNumero(c);
    }
}

template <class Linha, auto... Ms>
Cell lerMembro(const Linha& l)
{
    return comoCelula(membro<Ms...>(l));
}

template <class Linha, auto... Ms>
void porMembro(Linha& l, const Cell& c)
{
    deCelula(membro<Ms...>(l), c);
}

// A column held in the typed row's member at the end of the path Ms.
template <class Linha, auto... Ms>
constexpr Campo<Linha> coluna(const char* nome, FieldType tipo, int tamanho, WorkField* TdmMarvessa::*campo,
                              CodigoCampo codigo = CodigoCampo::Nenhum, bool chave = false,
                              const char* tamanhoDaColuna = nullptr)
{
    return {nome, tipo, tamanho, &lerMembro<Linha, Ms...>, &porMembro<Linha, Ms...>, campo, codigo, chave,
            tamanhoDaColuna};
}

// A time total that stays empty while no record gave it a value.
template <double regra::Soma::*Valor, bool regra::Soma::*Tem>
Cell lerTotal(const LinhaTempo& l)
{
    return l.soma.*Tem ? Cell(l.soma.*Valor) : Cell();
}

template <double regra::Soma::*Valor, bool regra::Soma::*Tem>
void porTotal(LinhaTempo& l, const Cell& c)
{
    l.soma.*Tem = !cellIsNull(c);
    l.soma.*Valor = comoNumero(c);
}

template <double regra::Soma::*Valor, bool regra::Soma::*Tem>
constexpr Campo<LinhaTempo> total(const char* nome, WorkField* TdmMarvessa::*campo)
{
    return {nome, FieldType::Float, 0, &lerTotal<Valor, Tem>, &porTotal<Valor, Tem>, campo};
}

} // namespace campos

namespace campos::declaracao {

using FT = FieldType;
using CC = CodigoCampo;
using TM = TdmMarvessa;
using LT = LinhaTempo;
using LS = LinhaSetor;
using LF = LinhaSetorFuncionario;
using regra::Soma;

// The day-sector-employee table: one row per day, sector and employee.
inline constexpr Campo<LT> kCamposTempoSetor[] = {
    campos::coluna<LT, &LT::chave, &ChaveLinha::data>("DATA", FT::Date, 0, &TM::cdsTempoSetorDATA, CC::Nenhum, true),
    campos::coluna<LT, &LT::chave, &ChaveLinha::setor>("SETOR", FT::Text, 2, &TM::cdsTempoSetorSETOR, CC::Setor, true),
    campos::coluna<LT, &LT::chave, &ChaveLinha::funcionario>("FUNCIONARIO", FT::Text, 3, &TM::cdsTempoSetorFUNCIONARIO,
                                                             CC::Funcionario, true),
    campos::coluna<LT, &LT::nomeFuncionario>("NOME_FUNCIONARIO", FT::Text, 60, &TM::cdsTempoSetorNOME_FUNCIONARIO,
                                             CC::Nenhum, false, sourcesql::kNomeFuncionario),
    campos::total<&Soma::tempoTot, &Soma::temTempoTot>("TEMPO_TOT", &TM::cdsTempoSetorTEMPO_TOT),
    campos::total<&Soma::tempoTotHe, &Soma::temTempoTotHe>("TEMPO_TOT_HE", &TM::cdsTempoSetorTEMPO_TOT_HE),
    campos::coluna<LT, &LT::soma, &Soma::minutosExpediente>("MINUTOS_EXPEDIENTE", FT::Integer, 0,
                                                            &TM::cdsTempoSetorMINUTOS_EXPEDIENTE),
    campos::coluna<LT, &LT::soma, &Soma::minutosExtras>("MINUTOS_EXTRAS", FT::Integer, 0,
                                                        &TM::cdsTempoSetorMINUTOS_EXTRAS),
    campos::coluna<LT, &LT::soma, &Soma::minutosInativo>("MINUTOS_INATIVO", FT::Integer, 0,
                                                         &TM::cdsTempoSetorMINUTOS_INATIVO),
    campos::coluna<LT, &LT::soma, &Soma::qtdeFuncionarios>("QTDE_FUNCIONARIOS", FT::Integer, 0,
                                                           &TM::cdsTempoSetorQTDE_FUNCIONARIOS),
    campos::coluna<LT, &LT::soma, &Soma::qtdeFuncionariosHe>("QTDE_FUNCIONARIOS_HE", FT::Integer, 0,
                                                             &TM::cdsTempoSetorQTDE_FUNCIONARIOS_HE),
    campos::coluna<LT, &LT::percEficiencia>("PERC_EFICIENCIA", FT::Float, 0, &TM::cdsTempoSetorPERC_EFICIENCIA),
    campos::coluna<LT, &LT::nomeSetor>("NOME_SETOR", FT::Text, 40, &TM::cdsTempoSetorNOME_SETOR, CC::Nenhum, false,
                                       sourcesql::kNomeSetor),
    campos::coluna<LT, &LT::ordem>("ORDEM_SETOR", FT::Integer, 0, &TM::cdsTempoSetorORDEM_SETOR),
    campos::coluna<LT, &LT::soma, &Soma::qtdeFichas>("QTDE_FICHAS", FT::Integer, 0, &TM::cdsTempoSetorQTDE_FICHAS),
};

// The sector table. The names keep the whole source column (the sectors'
// and the employees' names): a name cut short could make two sectors, or two
// employees, look alike.
inline constexpr Campo<LS> kCamposSetores[] = {
    campos::coluna<LS, &LS::codigo>("COD", FT::Text, 2, &TM::cdsSetoresCOD, CC::Setor, true),
    campos::coluna<LS, &LS::nome>("NOME", FT::Text, 40, &TM::cdsSetoresNOME, CC::Nenhum, false, sourcesql::kNomeSetor),
    campos::coluna<LS, &LS::ordem>("ORDEM", FT::Integer, 0, &TM::cdsSetoresORDEM),
    campos::coluna<LS, &LS::mediaEficiencia>("MEDIA_EFICIENCIA", FT::Float, 0, &TM::cdsSetoresMEDIA_EFICIENCIA),
    campos::coluna<LS, &LS::mediaEficienciaMes>("MEDIA_EFICIENCIA_MES", FT::Float, 0,
                                                &TM::cdsSetoresMEDIA_EFICIENCIA_MES),
    campos::coluna<LS, &LS::somaEficiencia>("SOMA_EFICIENCIA", FT::Float, 0, &TM::cdsSetoresSOMA_EFICIENCIA),
    campos::coluna<LS, &LS::somaEficienciaMes>("SOMA_EFICIENCIA_MES", FT::Float, 0,
                                               &TM::cdsSetoresSOMA_EFICIENCIA_MES),
    campos::coluna<LS, &LS::qtdeEficiencia>("QTDE_EFICIENCIA", FT::Integer, 0, &TM::cdsSetoresQTDE_EFICIENCIA),
    campos::coluna<LS, &LS::qtdeEficienciaMes>("QTDE_EFICIENCIA_MES", FT::Integer, 0,
                                               &TM::cdsSetoresQTDE_EFICIENCIA_MES),
};

// The sector-employee table, in order: what the calculation makes, what its
// typed rows hold and what the employee filter of the pages may name. A
// field added here is one the filter language accepts.
inline constexpr Campo<LF> kCamposSetorFunc[] = {
    campos::coluna<LF, &LF::setor>("SETOR", FT::Text, 2, &TM::cdsSetorFuncSETOR, CC::Setor, true),
    campos::coluna<LF, &LF::funcionario>("FUNCIONARIO", FT::Text, 3, &TM::cdsSetorFuncFUNCIONARIO, CC::Funcionario,
                                         true),
    campos::coluna<LF, &LF::nomeFuncionario>("NOME_FUNCIONARIO", FT::Text, 60, &TM::cdsSetorFuncNOME_FUNCIONARIO,
                                             CC::Nenhum, false, sourcesql::kNomeFuncionario),
    campos::coluna<LF, &LF::mediaEficiencia>("MEDIA_EFICIENCIA", FT::Float, 0, &TM::cdsSetorFuncMEDIA_EFICIENCIA),
    campos::coluna<LF, &LF::mediaEficienciaMes>("MEDIA_EFICIENCIA_MES", FT::Float, 0,
                                                &TM::cdsSetorFuncMEDIA_EFICIENCIA_MES),
    campos::coluna<LF, &LF::somaEficiencia>("SOMA_EFICIENCIA", FT::Float, 0, &TM::cdsSetorFuncSOMA_EFICIENCIA),
    campos::coluna<LF, &LF::somaEficienciaMes>("SOMA_EFICIENCIA_MES", FT::Float, 0,
                                               &TM::cdsSetorFuncSOMA_EFICIENCIA_MES),
    campos::coluna<LF, &LF::qtdeEficiencia>("QTDE_EFICIENCIA", FT::Integer, 0, &TM::cdsSetorFuncQTDE_EFICIENCIA),
    campos::coluna<LF, &LF::qtdeEficienciaMes>("QTDE_EFICIENCIA_MES", FT::Integer, 0,
                                               &TM::cdsSetorFuncQTDE_EFICIENCIA_MES),
};

} // namespace campos::declaracao

using campos::declaracao::kCamposSetores;
using campos::declaracao::kCamposSetorFunc;
using campos::declaracao::kCamposTempoSetor;

namespace campos {

// The table's fields, as declared and in the declaration's order; each one
// with a member of the module is reachable through it.
template <class Linha, std::size_t N>
void declarar(TdmMarvessa& dm, WorkTable& t, const Campo<Linha> (&cs)[N])
{
    for (const Campo<Linha>& c : cs) {
        WorkField& f = t.addField(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
        if (c.campo)
            dm.*c.campo = &f;
    }
}

// The declared field i of the table.
inline WorkField& campo(const WorkTable& t, std::size_t i)
{
    return *t.fields()[i];
}

// The typed row into the table's current row.
template <class Linha, std::size_t N>
void gravar(const WorkTable& t, const Campo<Linha> (&cs)[N], const Linha& l)
{
    for (std::size_t i = 0; i < N; ++i)
        campo(t, i).setCell(cs[i].ler(l));
}

// The table's current row as a typed row.
template <class Linha, std::size_t N>
Linha ler(const WorkTable& t, const Campo<Linha> (&cs)[N])
{
    Linha l{};
    for (std::size_t i = 0; i < N; ++i)
        cs[i].por(l, campo(t, i).cell());
    return l;
}

// The row's texts cut to the room of the table's fields, as the table
// would keep them.
template <class Linha, std::size_t N>
void cortar(const WorkTable& t, const Campo<Linha> (&cs)[N], Linha& l)
{
    for (std::size_t i = 0; i < N; ++i) {
        const int tamanho = campo(t, i).size();
        if (cs[i].tipo != FieldType::Text || tamanho <= 0)
            continue;
        const Cell v = cs[i].ler(l);
        if (const auto* s = std::get_if<QString>(&v); s && s->size() > tamanho)
            cs[i].por(l, cortarTexto(*s, tamanho));
    }
}

// The table's row with the typed row's key made current, if there is one.
template <class Linha, std::size_t N>
bool localizar(WorkTable& t, const Campo<Linha> (&cs)[N], const Linha& l)
{
    QStringList nomes;
    std::vector<fb::Value> valores;
    for (std::size_t i = 0; i < N; ++i) {
        if (!cs[i].chave)
            continue;
        nomes << QString::fromLatin1(cs[i].nome);
        valores.push_back(campo(t, i).valueOf(cs[i].ler(l)));
    }
    return t.locate(nomes.join(QLatin1Char(';')), valores);
}

// The field that holds the given code in the table.
template <class Linha, std::size_t N>
WorkField* campoDoCodigo(const WorkTable& t, const Campo<Linha> (&cs)[N], CodigoCampo codigo)
{
    for (std::size_t i = 0; i < N; ++i)
        if (cs[i].codigo == codigo)
            return &campo(t, i);
    return nullptr;
}

// The fields whose room is the declared length of a column of the
// production statement.
template <class Linha, std::size_t N>
void tamanhoDaColuna(const WorkTable& t, const Campo<Linha> (&cs)[N], const QString& coluna, int tamanho)
{
    for (std::size_t i = 0; i < N; ++i)
        if (cs[i].tamanhoDaColuna && coluna.compare(QLatin1String(cs[i].tamanhoDaColuna), Qt::CaseInsensitive) == 0)
            campo(t, i).setSize(tamanho);
}

} // namespace campos
