/*
 * Keeps the settings as data: an enum of ids, the functions some rows point to, and a table with
 * one row for each id. An id's number is its row's index, so a row is found without a search, and
 * the assertion at the end stops the build when a row does not stand at its id's place. A row
 * gives section, key, default, kind of reading and the part a changed value makes run again. The
 * header includes nothing itself, so the types it uses must be declared before it is included.
 */
#pragma once

// The settings list: each setting's id and its row, side by side. A new
// setting is its id, its row here and its use; a reader or a --check text
// of its own, when its kind does not say how it is read, goes in
// app/Configuracoes.cpp. The loading, the reload, --check, --report, the
// package's template and the README follow this list.
//
// Included by app/Configuracoes.h, which declares the row's type.

enum class Ajuste : int {
    // The ids have no explicit values and count from 0 by position: one inserted here shifts those
    // below it, and its row must go in at the same place.
    DataBase,
    Simplificado,
    // Written in seconds, while rotacao::sequencia and duracaoMs count a page's time in
    // milliseconds: the default 5 has to reach them as 5000.
    TempoTroca,
    Funcionarios,
    // Has a reader of its own because the number is a yes or no: 0 is by sector, and 1 or 7 alike
    // are by employee.
    AgruparFuncionario,
    Setores,
    // With the default 30, a run within 30 minutes of the last full one reads the reading day
    // alone; 0 makes every run read the 31 days.
    MinutosCompleto,
    // The 12 sectors a page become 4 when Distante is on (rotacao::setoresPorResumo), so 13
    // sectors take two overview pages, or four from afar.
    Resumo,
    Relogio,
    // With a target of 90, a figure of 92 gets ▲, 85 gets ► and 75 gets ▼.
    Meta,
    // The bars take the place of one employee row on each sector page
    // (rotacao::funcionariosPorPagina), so turning them on can add pages and lengthen the
    // rotation.
    Tendencia,
    // In the simplified layout this cuts the employee rows from 5 to 3; the full layout keeps its
    // 3.
    Distante,
    Contato,
    // An employee left out still counts in the sector, so a sector's figures can be more than its
    // listed rows add up to.
    HorasMinimas,
    // For a reading day of 20 August, Mes covers 1 to 20 August; without it the period is 21 July
    // to 20 August. The row's last field lists the accepted words, with and without the accent.
    Periodo,
    // The key is "*" because the section's keys are the sectors' codes, as in 03=90; a sector with
    // no line of its own keeps the target from Meta.
    Metas,
    // A change here sets both geracao and conexao in compararConfiguracoes: the next run attaches
    // again.
    DB,
    ACESSO,
    // Shares the key name "Chave" with ChaveWeb; the section, Banco or Web, tells them apart. It
    // counts only while Usuario is empty.
    Chave,
    Usuario,
    SenhaArquivo,
    // The default is the name of a credential, not a password; SenhaArquivo, when given, comes
    // before it.
    SenhaCredencial,
    // Read as text and not as a yes or no, since 1 is accepted beside N and S.
    ConsultasParalelas,
    // Both choices give the same rows; what changes is how much of the joining the server does.
    ConsultasOriginais,
    // Belongs to the Tela part: opening, closing or moving the port needs no new figures, so no
    // run follows.
    Porta,
    // Publicador accepts a literal IPv4 or IPv6 address here; a host name makes its constructor
    // throw.
    Endereco,
    ChaveWeb,
};

// How the settings that are more than their kind says are read, and what
// --check says of them (app/Configuracoes.cpp).
namespace leituras {
// The EmUso functions receive the values read besides the text as written, so what is said of one
// setting can depend on another.
std::optional<EmUso> consultasParalelasEmUso(const QString& escrito, const ValoresAjuste& lidos);
std::optional<EmUso> diaEmUso(const QString& escrito, const ValoresAjuste& lidos);
// The readers receive the row itself, so section, key and default can come from the table and stay
// written in one place.
ValorAjuste lerConsultasParalelasAjuste(const IniFile& ini, const Configuracao& c);
ValorAjuste lerContato(const IniFile& ini, const Configuracao& c);
ValorAjuste lerDia(const IniFile& ini, const Configuracao& c);
ValorAjuste lerMetaAjuste(const IniFile& ini, const Configuracao& c);
ValorAjuste lerMetas(const IniFile& ini, const Configuracao& c);
ValorAjuste lerPorFuncionario(const IniFile& ini, const Configuracao& c);
ValorAjuste lerSetores(const IniFile& ini, const Configuracao& c);
ValorAjuste lerTempoTroca(const IniFile& ini, const Configuracao& c);
std::optional<EmUso> metaEmUso(const QString& escrito, const ValoresAjuste& lidos);
std::optional<EmUso> minutosCompletoEmUso(const QString& escrito, const ValoresAjuste& lidos);
std::optional<EmUso> portaEmUso(const QString& escrito, const ValoresAjuste& lidos);
ValorAjuste lerPorta(const IniFile& ini, const Configuracao& c);
std::optional<EmUso> setoresEmUso(const QString& escrito, const ValoresAjuste& lidos);
std::optional<EmUso> tempoTrocaEmUso(const QString& escrito, const ValoresAjuste& lidos);
} // namespace leituras

// Fields go by position, so a row can leave out only its last ones: DB stops after its
// description, while Periodo fills the function places with nullptr to reach the later fields.
// Being inline, the table is one object shared by all the sources that include it.
inline constexpr Configuracao kConfiguracoes[] = {
    {Ajuste::DataBase, "Tolvaneo", "DataBase", "", "o dia de cada execução", Leitura::Data, ParteRecarga::Execucao,
     "Dia de leitura (data curta regional ou AAAA-MM-DD); sem ele cada execução lê o dia corrente.", {}, leituras::lerDia,
     leituras::diaEmUso},
    {Ajuste::Simplificado, "Tolvaneo", "Simplificado", "N", nullptr, Leitura::SimNao, ParteRecarga::Tela,
     "S: layout simplificado, com os números do próprio setor; outro valor: layout completo.", {}, nullptr, nullptr,
     "layout completo", "escolhe o layout simplificado", true},
    {Ajuste::TempoTroca, "Tolvaneo", "TempoTroca", "5", nullptr, Leitura::Inteiro, ParteRecarga::Tela,
     "Segundos que cada página fica na tela; 0 ou negativo: as páginas não mudam.", {}, leituras::lerTempoTroca,
     leituras::tempoTrocaEmUso, nullptr, nullptr, true},
    {Ajuste::Funcionarios, "Tolvaneo", "Funcionarios", "", nullptr, Leitura::Texto, ParteRecarga::Execucao,
     "Texto que continua o filtro de funcionários de cada setor; o programa fecha o último parêntese.", {}, nullptr,
     nullptr, nullptr, nullptr, true},
    {Ajuste::AgruparFuncionario, "Tolvaneo", "AgruparFuncionario", "1", nullptr, Leitura::Inteiro, ParteRecarga::Execucao,
     "0: o expediente é lançado por setor; outro valor: por funcionário.", {}, leituras::lerPorFuncionario, nullptr,
     nullptr, nullptr, false, &AjustesCalculo::porFuncionario},
    {Ajuste::Setores, "Tolvaneo", "Setores", "", nullptr, Leitura::Lista, ParteRecarga::Execucao,
     "Os setores a mostrar, por código, em ordem.", {}, leituras::lerSetores, leituras::setoresEmUso, nullptr, nullptr, true},
    {Ajuste::MinutosCompleto, "Tolvaneo", "MinutosCompleto", "30", nullptr, Leitura::Inteiro, ParteRecarga::Execucao,
     "Minutos entre execuções completas (31 dias); entre elas só o dia de leitura. 0: toda execução é completa.", 0,
     nullptr, leituras::minutosCompletoEmUso},
    {Ajuste::Resumo, "Tolvaneo", "Resumo", "N", nullptr, Leitura::SimNao, ParteRecarga::Tela,
     "S: cada rotação começa com a visão geral de todos os setores com números, 12 por página; ela volta "
     "entre os setores a cada 10 minutos, no máximo, de páginas de setor.", {}, nullptr, nullptr, "sem visão geral",
     "liga a visão geral", true},
    {Ajuste::Relogio, "Tolvaneo", "Relogio", "N", nullptr, Leitura::SimNao, ParteRecarga::Tela,
     "S: a hora do dia (hh:mm) na barra do topo, atualizada a cada minuto: uma tela parada se mostra.", {}, nullptr,
     nullptr, "sem relógio", "liga o relógio", true},
    {Ajuste::Meta, "Tolvaneo", "Meta", "", "nenhuma", Leitura::Texto, ParteRecarga::Tela,
     "Percentual alvo: cada percentual da tela numa cor com uma marca (▲ na meta ou acima, ► até 10 pontos abaixo, "
     "▼ mais abaixo); sem ele, sem cores.", {}, leituras::lerMetaAjuste, leituras::metaEmUso, nullptr, nullptr, true},
    {Ajuste::Tendencia, "Tolvaneo", "Tendencia", "N", nullptr, Leitura::SimNao, ParteRecarga::Tela,
     "S: em cada página de setor, uma barra por dia dos 31 dias com a eficiência do setor naquele dia (o dia de "
     "leitura marcado); na visão geral, uma faixa pequena de 31 barras por setor.", {}, nullptr, nullptr,
     "sem barras", "liga as barras dos 31 dias", true},
    {Ajuste::Distante, "Tolvaneo", "Distante", "N", nullptr, Leitura::SimNao, ParteRecarga::Tela,
     "S: páginas para ler de longe: o código e o nome do setor em maiúsculas, grandes, no topo; os títulos das "
     "colunas maiores; numa tela em pé, os percentuais maiores.", {}, nullptr, nullptr, "páginas como projetadas",
     "liga as páginas para ler de longe", true},
    {Ajuste::Contato, "Tolvaneo", "Contato", "", "ninguém", Leitura::Texto, ParteRecarga::Tela,
     "Quem chamar quando a tela pede uma pessoa (erro de configuração, senha, permissão), por exemplo "
     "\"TI — ramal 214\".", {}, leituras::lerContato, nullptr, nullptr, nullptr, true},
    {Ajuste::HorasMinimas, "Tolvaneo", "HorasMinimas", "0", nullptr, Leitura::Inteiro, ParteRecarga::Execucao,
     "Horas de expediente (normais e extras) no período abaixo das quais um funcionário fica fora das páginas; "
     "ele segue contado no setor. 0: todos aparecem.", 0, nullptr, nullptr, nullptr, nullptr, true},
    {Ajuste::Periodo, "Tolvaneo", "Periodo", "", "31 dias", Leitura::Palavra, ParteRecarga::Execucao,
     "Mes: o desempenho mensal é o do mês do dia de leitura, do dia 1 até ele, e o título diz \"do mês\"; sem ele, "
     "o dos 31 dias que terminam no dia de leitura.", {}, nullptr, nullptr, nullptr, "muda o período", false,
     &AjustesCalculo::periodoMes, "Mes|Mês"},
    {Ajuste::Metas, "Metas", "*", "", "nenhuma", Leitura::PorSetor, ParteRecarga::Tela,
     "Um percentual alvo por setor, uma linha cada (03=90): no lugar de Meta para aquele setor, nas suas "
     "páginas e na sua linha da visão geral.", {}, leituras::lerMetas, nullptr, nullptr, nullptr, true},
    {Ajuste::DB, "Paths", "DB", "", nullptr, Leitura::Texto, ParteRecarga::Conexao,
     "O banco de produção: servidor:caminho, ou um arquivo neste PC (motor embutido)."},
    {Ajuste::ACESSO, "Paths", "ACESSO", "", nullptr, Leitura::Texto, ParteRecarga::Execucao, "Banco de acesso (mantido por compatibilidade, não é aberto)."},
    {Ajuste::Chave, "Banco", "Chave", "1", nullptr, Leitura::Inteiro, ParteRecarga::Conexao,
     "Sem Usuario: qual das três senhas fixas do SYSDBA (1, 2 ou 3)."},
    {Ajuste::Usuario, "Banco", "Usuario", "", "SYSDBA", Leitura::Texto, ParteRecarga::Conexao, "Um usuário de leitura do próprio site, no lugar do SYSDBA."},
    {Ajuste::SenhaArquivo, "Banco", "SenhaArquivo", "", nullptr, Leitura::Texto, ParteRecarga::Conexao, "Com Usuario: o arquivo que guarda só a senha."},
    {Ajuste::SenhaCredencial, "Banco", "SenhaCredencial", "tolvaneo-senha", nullptr, Leitura::Texto, ParteRecarga::Conexao,
     "Com Usuario e sem SenhaArquivo: a credencial do serviço que traz a senha."},
    {Ajuste::ConsultasParalelas, "Banco", "ConsultasParalelas", "N", nullptr, Leitura::Texto, ParteRecarga::Execucao,
     "N ou 1: uma consulta de cada vez, numa conexão só: o menor trabalho para o servidor. S: a consulta de "
     "etiquetas corre ao lado das de produção e de corte, na sua própria conexão: o servidor usa até dois "
     "núcleos e os números aparecem um pouco antes, com um pouco mais de trabalho no total.",
     {}, leituras::lerConsultasParalelasAjuste, leituras::consultasParalelasEmUso, nullptr, nullptr, false,
     &AjustesCalculo::consultasParalelas},
    {Ajuste::ConsultasOriginais, "Banco", "ConsultasOriginais", "N", nullptr, Leitura::SimNao, ParteRecarga::Execucao,
     "S: as consultas de produção e de etiquetas vão inteiras ao servidor, com as subconsultas que buscam tempos e "
     "nomes (para um técnico comparar). Outro valor: as tabelas pequenas (setores, nomes dos funcionários, tempos "
     "dos produtos) são lidas inteiras e ligadas no programa: as mesmas linhas, com bem menos trabalho do "
     "servidor.", {}, nullptr, nullptr, "consultas enxutas", "envia as consultas inteiras", false,
     &AjustesCalculo::consultasOriginais},
    {Ajuste::Porta, "Web", "Porta", "0", "nenhuma (não publica)", Leitura::Inteiro, ParteRecarga::Tela,
     "Porta TCP em que o indicador publica os seus números por HTTP: a página do escritório (/), /figuras.json, "
     "/status.json e /metrics. 0 ou sem ela: nenhuma porta é aberta.", 0, leituras::lerPorta, leituras::portaEmUso, nullptr,
     nullptr, true},
    {Ajuste::Endereco, "Web", "Endereco", "", "todos", Leitura::Texto, ParteRecarga::Tela,
     "Com Porta: o endereço deste PC em que ouvir (127.0.0.1: só o próprio PC); sem ele, todos.", {}, nullptr,
     nullptr, nullptr, nullptr, true},
    {Ajuste::ChaveWeb, "Web", "Chave", "", "nenhuma", Leitura::Segredo, ParteRecarga::Tela,
     "Com Porta: uma chave que todo pedido traz (?chave=… ou Authorization: Bearer …); sem ela, quem alcança a "
     "porta lê os números, os nomes dos funcionários entre eles.", {}, nullptr, nullptr, nullptr, nullptr, true},
};

namespace lista_ajustes {
// Each row stands at its id's place: configuracao(id) is the row's lookup.
constexpr bool emOrdem()
{
    // Were the rows of Meta and Tendencia swapped, index 9 would hold Tendencia while Ajuste(9) is
    // Meta, and the build would stop.
    for (std::size_t i = 0; i < std::size(kConfiguracoes); ++i)
        if (kConfiguracoes[i].id != Ajuste(int(i)))
            return false;
    return true;
}
static_assert(emOrdem(), "each row of the settings list stands at its id's place");
} // namespace lista_ajustes
