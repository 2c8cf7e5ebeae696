#pragma once

#include "calc/FormaConsultas.h"
#include "calc/LeitorFonte.h"
#include "data/FbValue.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

class SqlQuery;
class TabelasConsulta;

// The unit labels of a period, read one by one from the statement without
// GROUP BY and grouped by the program as the database groups them: one
// record for each ticket, sector, moment, employee and product, with its
// count of labels as its quantity, in the order the database's GROUP BY
// lists them (every key ascending, nulls first). The server then sorts
// nothing, and the program keeps 28 bytes a label while it reads: the
// database's sort of the grouped statement holds several times that.
class EtiquetasAgrupadas {
public:
    EtiquetasAgrupadas(SqlQuery& q, const OrdemEtiquetas& ordem, const TabelasConsulta& consultas);
    EtiquetasAgrupadas(const EtiquetasAgrupadas&) = delete;
    EtiquetasAgrupadas& operator=(const EtiquetasAgrupadas&) = delete;

    // The statement's current row.
    void ler();
    // Sorts the labels read into the database's order; then the count of
    // records they make.
    std::int64_t agrupar();
    // Each record in that order, as LeitorFonte gives a row of the grouped
    // statement (an ORDEM_SETOR beyond a whole number's range fails).
    template <class F>
    void percorrer(F&& f)
    {
        for (size_t i = 0; i < etiquetas_.size();) {
            size_t fim = i + 1;
            while (fim < etiquetas_.size() && mesmaChave(etiquetas_[i], etiquetas_[fim]))
                ++fim;
            atual_ = &etiquetas_[i];
            f(registro(etiquetas_[i], std::int64_t(fim - i)));
            i = fim;
        }
        atual_ = nullptr;
    }
    // The ticket ("program/ticket") of the record being given.
    QString ticket() const;

private:
    enum { Prog, Ficha, Setor, Funcionario, Prod, NColunas };
    // 28 bytes: a large month has hundreds of thousands.
#pragma pack(push, 4)
    struct Etiqueta {
        double dtBaixa;
        std::int32_t chave[NColunas]; // each column's value by number (0: null); by rank once sorted
    };
#pragma pack(pop)
    // A key column's distinct values, each once.
    struct Coluna {
        const fb::Value* valor = nullptr;
        OrdemColuna ordem;
        std::vector<fb::Value> valores{fb::Value()};
        QHash<QString, std::int32_t> textos;
        QHash<qint64, std::int32_t> inteiros;
        std::int32_t ultimo = -1;
        std::int32_t numero(const fb::Value& v);
    };
    static bool mesmaChave(const Etiqueta& a, const Etiqueta& b);
    const RegistroFonte& registro(const Etiqueta& e, std::int64_t quantas);
    void ordenarValores(Coluna& c);

    const fb::Value& dtBaixa_;
    const TabelasConsulta& consultas_;
    Coluna colunas_[NColunas];
    // In blocks: a growing list would copy itself, twice the size for a moment.
    std::deque<Etiqueta> etiquetas_;
    QString texto_[6];
    QString semHora_;
    RegistroFonte r_;
    const Etiqueta* atual_ = nullptr;
};
