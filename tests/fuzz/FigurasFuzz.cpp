// What a player reads from the network: any bytes, read as a publisher's
// figuras.json.
#include "app/FigurasPublicadas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString erro;
    const auto lido = lerFigurasPublicadas(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), erro);
    if (!lido && erro.isEmpty())
        __builtin_trap(); // a refusal always says why
    return 0;
}
