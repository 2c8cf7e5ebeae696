/*
 * Copies the sector and sector-employee tables into plain rows, and works out which employees were
 * absent on the reading day. Presence is gathered by marcarPresente, so its calls must come before
 * LinhasSetorFuncionario, which asks presenteNoDia about rows lacking a daily figure.
 */
#include "calc/LinhasEficiencia.h"
#include "calc/CamposFiltro.h"

#include "calc/CamposCalculados.h"
#include "calc/TdmMarvessa.h"

std::vector<Cell> celulas(const LinhaSetorFuncionario& l)
{
    std::vector<Cell> c;
    c.reserve(std::size(kCamposSetorFunc));
    for (const Campo<LinhaSetorFuncionario>& campo : kCamposSetorFunc)
        c.push_back(campo.ler(l));
    return c;
}

std::vector<LinhaSetor> TdmMarvessa::LinhasSetores()
{
    std::vector<LinhaSetor> out;
    if (!cdsSetores.active())
        return out;
    out.reserve(size_t(cdsSetores.recordCount()));
    // The walk moves the table's own cursor and leaves it at the end.
    for (cdsSetores.first(); !cdsSetores.eof(); cdsSetores.next())
        out.push_back(campos::ler(cdsSetores, kCamposSetores));
    return out;
}

std::vector<LinhaSetorFuncionario> TdmMarvessa::LinhasSetorFuncionario()
{
    std::vector<LinhaSetorFuncionario> out;
    if (!cdsSetorFunc.active())
        return out;
    out.reserve(size_t(cdsSetorFunc.recordCount()));
    for (cdsSetorFunc.first(); !cdsSetorFunc.eof(); cdsSetorFunc.next()) {
        LinhaSetorFuncionario& l = out.emplace_back(campos::ler(cdsSetorFunc, kCamposSetorFunc));
        // Without a reading day nobody is marked absent. The test on mediaEficiencia asks whether
        // there is a figure, so a mean of 0 still counts as one.
        l.ausenteNoDia = FDataLeitura > 0 && !l.mediaEficiencia && !presenteNoDia(l.setor, l.funcionario);
    }
    return out;
}

void TdmMarvessa::marcarPresente(const QString& setor, const QString& funcionario)
{
    // The codes as the day table keeps them (called for every record of the
    // reading day: the two fields alone).
    const int setorCabe = campos::campoDoCodigo(cdsTempoSetor, kCamposTempoSetor, CodigoCampo::Setor)->size();
    const int funcionarioCabe =
        campos::campoDoCodigo(cdsTempoSetor, kCamposTempoSetor, CodigoCampo::Funcionario)->size();
    // presenteNoDia looks codes up exactly as given, so a code longer than its field must be cut
    // here or its row would not be found.
    FPresentesNoDia.insert({cortarTexto(setor, setorCabe), cortarTexto(funcionario, funcionarioCabe)});
}

bool TdmMarvessa::presenteNoDia(const QString& setor, const QString& funcionario) const
{
    // When shifts are not per employee, an entry with an empty employee covers the whole sector:
    // {"10", ""} makes employee "7" of sector "10" present.
    return FPresentesNoDia.contains({setor, funcionario}) ||
           (!FAjustes.porFuncionario && FPresentesNoDia.contains({setor, QString()}));
}

std::vector<LinhaSetorDia> TdmMarvessa::LinhasSetorDia() const
{
    return FSetorDia;
}

std::vector<FilterExpression::FieldInfo> camposSetorFuncionario(bool setoresPorValor, bool funcionariosPorValor)
{
    std::vector<FilterExpression::FieldInfo> out;
    for (const Campo<LinhaSetorFuncionario>& c : kCamposSetorFunc) {
        const bool porValor = (c.codigo == CodigoCampo::Setor && setoresPorValor) ||
                              (c.codigo == CodigoCampo::Funcionario && funcionariosPorValor);
        // Built from the same field list as celulas, so the description at a position belongs to
        // the cell at that position.
        out.push_back({QString::fromLatin1(c.nome), c.tipo == FieldType::Text, porValor});
    }
    return out;
}
