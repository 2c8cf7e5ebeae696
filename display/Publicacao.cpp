#include "display/Publicacao.h"

#include "app/Geracao.h"
#include "app/Publicador.h"
#include "app/StatusFile.h"
#include "data/Log.h"

#include <cstdlib>

Publicacao::Publicacao(StatusFile& status) : status_(status)
{
    status.aoMudar = [this](const QByteArray& texto) {
        if (publicador_)
            publicador_->publicarStatus(texto);
    };
}

Publicacao::~Publicacao()
{
    status_.aoMudar = {};
}

void Publicacao::ativar(const ValoresAjuste& ajustes)
{
    ativa_ = true;
    configurar(ajustes);
}

void Publicacao::configurar(const ValoresAjuste& ajustes)
{
    ajustes_ = ajustes;
    if (!ativa_)
        return;
    const Publicador::Config config{ajustes.valor<int>(Ajuste::Porta), ajustes.valor<QString>(Ajuste::Endereco),
                                    ajustes.valor<QString>(Ajuste::ChaveWeb)};
    if (config.porta <= 0) {
        if (publicador_)
            logfmt::write(QStringLiteral("web-stopped"), {});
        publicador_.reset();
        figuras_.reset();
        return;
    }
    if (!publicador_ || publicador_->config() != config) {
        // The old port is let go before the new one is taken: the same port
        // with another key or address is taken again.
        publicador_.reset();
        try {
            publicador_ = std::make_unique<Publicador>(config, versaoPrograma());
            logfmt::write(QStringLiteral("web-listening"),
                          {{"port", QString::number(publicador_->porta())},
                           {"address", config.endereco.isEmpty() ? QStringLiteral("*") : config.endereco},
                           {"key", config.chave.isEmpty() ? QStringLiteral("none") : QStringLiteral("set")}});
        } catch (const std::exception& e) {
            logfmt::write(QStringLiteral("web-error"), {{"error", QString::fromUtf8(e.what())}});
            return;
        }
    }
    // The targets may have changed with the settings.
    publicarFiguras();
    publicador_->publicarStatus(status_.texto());
}

void Publicacao::novasFiguras(const Figuras& figuras, const QDateTime& geradas)
{
    // A copy of the figures only where they are published: a screen without
    // [Web] Porta keeps none.
    if (!ativa_ || ajustes_.valor<int>(Ajuste::Porta) <= 0)
        return;
    figuras_ = figuras;
    estado_.geradoEm = geradas;
    ++estado_.sequencia;
    publicarFiguras();
}

void Publicacao::execucaoConcluida(const ExecucaoGeracao& execucao)
{
    if (publicador_)
        publicador_->registrarExecucao(execucao.completa, execucao.segundos, execucao.registros);
}

void Publicacao::execucaoFalhou(CausaFalha causa)
{
    if (publicador_)
        publicador_->registrarFalha(nomeCausa(causa));
}

void Publicacao::estadoMudou(const CicloIndicador& ciclo)
{
    if (!publicador_)
        return;
    const bool antigos = ciclo.estado() == CicloIndicador::Estado::Rotacao && ciclo.dadosAntigos();
    const QString motivo = antigos ? ciclo.motivoAviso() : QString();
    // The cycle's length moves a little every cycle: the document follows
    // it only when it moves by more than a fifth (or 5 s), so that players
    // keep their copy.
    const int ciclo_s = int(ciclo.duracaoCicloMs() / 1000);
    const bool cicloMudou = std::abs(ciclo_s - estado_.cicloSegundos) > std::max(5, estado_.cicloSegundos / 5);
    if (antigos == estado_.dadosAntigos && motivo == estado_.motivo && !cicloMudou)
        return;
    estado_.dadosAntigos = antigos;
    estado_.motivo = motivo;
    if (cicloMudou)
        estado_.cicloSegundos = ciclo_s;
    publicarFiguras();
}

void Publicacao::publicarFiguras()
{
    if (publicador_ && figuras_)
        publicador_->publicarFiguras(figurasJson(*figuras_, ajustes_, estado_), estado_.geradoEm);
}
