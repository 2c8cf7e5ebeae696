/*
 * Keeps a rotation as a flat list of pages with two cursors over it: atual_, the page on show or
 * -1, and proximo_, the one that proxima() hands out next. Whatever changes the list first records
 * what is on show with naTela(), then refazer() builds the new list and finds that place again, as
 * old indexes mean nothing there. Pages handed out point into figuras_, so they must not be kept
 * past the next carregar().
 */
#include "display/Rotacao.h"

#include <algorithm>
#include <utility>

int Rotacao::paginasResumo() const
{
    return rotacao::paginasResumo(setores(), porResumo_);
}

int Rotacao::tempoPagina(int) const
{
    return tempoTroca_;
}

void Rotacao::setResumo(int setoresPorResumo)
{
    mudar(porResumo_, setoresPorResumo);
}

void Rotacao::setTempoTroca(int ms)
{
    mudar(tempoTroca_, ms);
}

void Rotacao::setFuncionariosPorPagina(int n)
{
    mudar(porPagina_, n);
}

void Rotacao::mudar(int& campo, int valor)
{
    if (valor == campo)
        return;
    const NaTela antes = naTela();
    campo = valor;
    refazer(antes);
}

void Rotacao::carregar(Figuras figuras)
{
    // Has to come before the move: the item on show holds an index into the old sectors, and its
    // code is read from them.
    const NaTela antes = naTela();
    figuras_ = std::move(figuras);
    refazer(antes);
}

Rotacao::NaTela Rotacao::naTela() const
{
    NaTela n;
    if (atual_ < 0 || atual_ >= paginas())
        return n;
    n.item = sequencia_[size_t(atual_)];
    if (n.item->setor >= 0)
        n.codigo = figuras_.setores[size_t(n.item->setor)].codigo;
    return n;
}

void Rotacao::refazer(const NaTela& naTela)
{
    const std::optional<rotacao::Item>& antes = naTela.item;
    sequencia_ = rotacao::sequencia(rotacao::paginasPorSetor(figuras_, porPagina_), paginasResumo(), tempoTroca_);
    atual_ = -1;
    proximo_ = 0;
    if (!antes)
        return;
    if (antes->resumo >= 0) {
        // An overview page stays on show (the last one, should there now be
        // fewer, of the same showing or the last one); the next page follows
        // it. Without an overview any more, the next page is the first sector.
        int achado = -1;
        // Later matches replace earlier ones. With vez 1, resumo 2 on show and now two pages to
        // the overview, the last match is vez 1, resumo 1, if that showing still exists.
        for (int i = 0; i < paginas(); ++i) {
            const rotacao::Item& item = sequencia_[size_t(i)];
            if (item.resumo >= 0 && item.vez <= antes->vez && item.resumo <= antes->resumo)
                achado = i;
        }
        if (achado >= 0) {
            atual_ = achado;
            proximo_ = atual_ + 1;
        }
        return;
    }
    for (int i = 0; i < paginas(); ++i) {
        const rotacao::Item& item = sequencia_[size_t(i)];
        // Matched by code, since a sector's index may differ in the new figures. With no match the
        // cursors stay at -1 and 0.
        if (item.setor >= 0 && figuras_.setores[size_t(item.setor)].codigo == naTela.codigo) {
            // Still on show, now with the new figures or pages.
            atual_ = i;
            proximo_ = atual_ + 1;
            return;
        }
    }
}

PaginaRotacao Rotacao::pagina(int posicao) const
{
    PaginaRotacao p;
    const rotacao::Item& item = sequencia_[size_t(posicao)];
    if (item.setor >= 0) {
        p.setor = &figuras_.setores[size_t(item.setor)];
        return p;
    }
    p.paginaResumo = item.resumo;
    p.paginasResumo = paginasResumo();
    // With 8 to a page and 20 sectors, page 2 starts at 16 and holds 16 to 19.
    const int inicio = item.resumo * porResumo_;
    for (int i = inicio; i < std::min(setores(), inicio + porResumo_); ++i)
        p.resumo.push_back(&figuras_.setores[size_t(i)]);
    return p;
}

std::optional<PaginaRotacao> Rotacao::proxima()
{
    // At the end atual_ is left alone, so the last page still counts as on show until parar() or a
    // rebuild.
    if (proximo_ >= paginas())
        return std::nullopt;
    atual_ = proximo_++;
    return pagina(atual_);
}

void Rotacao::parar()
{
    atual_ = -1;
    proximo_ = 0;
}

std::optional<PaginaRotacao> Rotacao::atual() const
{
    if (atual_ < 0 || atual_ >= paginas())
        return std::nullopt;
    return pagina(atual_);
}

QString Rotacao::codigoAtual() const
{
    const std::optional<PaginaRotacao> p = atual();
    return p && p->setor ? p->setor->codigo : QString();
}
